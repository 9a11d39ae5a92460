#include "backend/storage/sqlite_database.h"

#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "backend/storage/storage.h"

namespace backend::storage {

namespace {

[[noreturn]] void Fail(sqlite3* db, int code, std::string_view what) {
  std::string message = std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
  const int primary = code & 0xFF;
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) throw StorageUnavailable(message);
  throw StorageError(message);
}

// $1 -> ?1: SQLite's numbered parameters, so the shared text binds the same way.
std::string SqliteText(const char* sql) {
  std::string text(sql);
  for (auto& c : text) {
    if (c == '$') c = '?';
  }
  return text;
}

class SqliteRow final : public Row {
 public:
  explicit SqliteRow(sqlite3_stmt* statement) : statement_(statement) {}
  bool IsNull(int column) const override {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
  }
  std::int64_t Int(int column) const override { return sqlite3_column_int64(statement_, column); }
  std::string Text(int column) const override {
    const auto* text = sqlite3_column_text(statement_, column);
    const int bytes = sqlite3_column_bytes(statement_, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes))
                : std::string();
  }

 private:
  sqlite3_stmt* statement_;
};

sqlite3* OpenDatabase(const SqliteOptions& options) {
  sqlite3* db = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (const int code = sqlite3_open_v2(options.path.c_str(), &db, flags, nullptr);
      code != SQLITE_OK) {
    const std::string message = "cannot open the SQLite database " + options.path + ": " +
                                (db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
    sqlite3_close(db);
    throw StorageError(message);
  }
  sqlite3_busy_timeout(db, options.busy_timeout_ms);
  sqlite3_extended_result_codes(db, 1);
  return db;
}

constexpr int kBackgroundNice = 10;

// A connection of its own that copies committed log frames into the database file, passively:
// it never blocks a writer, and the next writer starts the log afresh once all is copied.
class Checkpointer {
 public:
  explicit Checkpointer(const SqliteOptions& options)
      : db_(OpenDatabase(options)), interval_(options.checkpoint_interval_ms) {
    // A connection learns that the file is in WAL mode only when it reads it; until then a
    // checkpoint does nothing at all.
    sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    thread_ = std::thread([this] { Run(); });
  }
  ~Checkpointer() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
    sqlite3_close(db_);
  }
  Checkpointer(const Checkpointer&) = delete;
  Checkpointer& operator=(const Checkpointer&) = delete;

 private:
  void Run() {
    // Background work: on a core it shares with the requests, they go first (Linux gives each
    // thread a nice value of its own). Failing to lower it changes nothing else.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kBackgroundNice);
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, interval_, [this] { return stopping_; })) {
      // A busy or failed pass is simply tried again at the next tick.
      sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }
  }

  sqlite3* db_;
  std::chrono::milliseconds interval_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
};

class SqliteConnection final : public Connection {
 public:
  explicit SqliteConnection(const SqliteOptions& options) : db_(OpenDatabase(options)) {
    const std::string synchronous = options.synchronous == "full" ? "FULL" : "NORMAL";
    // Processes opening a new file together: its switch to WAL can be refused at once, with no
    // busy wait, while another makes the same switch, so it is tried again for the busy time.
    const auto give_up = std::chrono::steady_clock::now() +
                         std::chrono::milliseconds(options.busy_timeout_ms);
    for (;;) {
      try {
        ExecuteScript("PRAGMA journal_mode=WAL; PRAGMA synchronous=" + synchronous +
                      "; PRAGMA foreign_keys=ON; PRAGMA temp_store=MEMORY");
        break;
      } catch (const StorageUnavailable&) {
        if (std::chrono::steady_clock::now() >= give_up) throw;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    }
    if (options.background_checkpoint && options.path != ":memory:") {
      sqlite3_wal_autocheckpoint(db_, 0);
      checkpointer_ = std::make_unique<Checkpointer>(options);
    }
  }

  ~SqliteConnection() override {
    checkpointer_.reset();  // before the last connection closes and checkpoints the rest
    for (auto* statement : statements_) sqlite3_finalize(statement);
    for (auto* statement : {begin_, commit_, rollback_, clock_}) sqlite3_finalize(statement);
    sqlite3_close(db_);
  }

  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  std::int64_t Run(Query query, std::span<const Param> params, const RowCallback& on_row) override {
    sqlite3_stmt* statement = Prepared(query);
    // Reset even when a step or a callback throws, so the statement never holds a lock.
    struct Reset {
      sqlite3_stmt* statement;
      ~Reset() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
      }
    } reset{statement};
    Bind(statement, params);
    std::int64_t rows = 0;
    const SqliteRow row(statement);
    while (true) {
      const int code = sqlite3_step(statement);
      if (code == SQLITE_DONE) break;
      if (code != SQLITE_ROW) Fail(db_, code, QueryText(query));
      ++rows;
      if (on_row) on_row(row);
    }
    return sqlite3_column_count(statement) > 0 ? rows : sqlite3_changes(db_);
  }

  void ExecuteScript(std::string_view sql) override {
    char* error = nullptr;
    const std::string text(sql);
    const int code = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &error);
    if (code != SQLITE_OK) {
      const std::string message = error ? error : sqlite3_errstr(code);
      sqlite3_free(error);
      const int primary = code & 0xFF;
      if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) throw StorageUnavailable(message);
      throw StorageError(message);
    }
  }

  void Begin() override { Step(begin_, "BEGIN IMMEDIATE"); }
  void Commit() override { Step(commit_, "COMMIT"); }
  void Rollback() override {
    if (!sqlite3_get_autocommit(db_)) Step(rollback_, "ROLLBACK");
  }
  void LockForMigration() override {}  // BEGIN IMMEDIATE holds the write lock already
  std::int64_t ClockMilliseconds() override {
    if (!clock_)
      clock_ = Prepare("SELECT CAST((julianday('now') - 2440587.5) * 86400000 AS INTEGER)");
    const int code = sqlite3_step(clock_);
    const std::int64_t now = code == SQLITE_ROW ? sqlite3_column_int64(clock_, 0) : 0;
    sqlite3_reset(clock_);
    if (code != SQLITE_ROW) Fail(db_, code, "the database's clock");
    return now;
  }

 private:
  sqlite3_stmt* Prepare(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    if (const int code = sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()),
                                            SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
        code != SQLITE_OK) {
      Fail(db_, code, sql);
    }
    return statement;
  }

  // Prepared on first use: the schema may not exist yet when the connection opens.
  sqlite3_stmt* Prepared(Query query) {
    auto& statement = statements_[static_cast<std::size_t>(query)];
    if (!statement) statement = Prepare(SqliteText(QueryText(query)));
    return statement;
  }

  void Step(sqlite3_stmt*& statement, const char* sql) {
    if (!statement) statement = Prepare(sql);
    const int code = sqlite3_step(statement);
    sqlite3_reset(statement);
    if (code != SQLITE_DONE) Fail(db_, code, sql);
  }

  void Bind(sqlite3_stmt* statement, std::span<const Param> params) {
    for (std::size_t i = 0; i < params.size(); ++i) {
      const int index = static_cast<int>(i) + 1;
      int code = SQLITE_OK;
      if (std::holds_alternative<std::int64_t>(params[i])) {
        code = sqlite3_bind_int64(statement, index, std::get<std::int64_t>(params[i]));
      } else if (std::holds_alternative<std::string_view>(params[i])) {
        // The text outlives the statement's use: bindings are cleared before Run returns.
        const auto text = std::get<std::string_view>(params[i]);
        code = sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC,
                                   SQLITE_UTF8);
      } else {
        code = sqlite3_bind_null(statement, index);
      }
      if (code != SQLITE_OK) Fail(db_, code, "binding a parameter");
    }
  }

  sqlite3* db_ = nullptr;
  std::unique_ptr<Checkpointer> checkpointer_;
  std::array<sqlite3_stmt*, kQueryCount> statements_{};
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* clock_ = nullptr;
};

}  // namespace

std::unique_ptr<Connection> OpenSqlite(const SqliteOptions& options) {
  return std::make_unique<SqliteConnection>(options);
}

}  // namespace backend::storage

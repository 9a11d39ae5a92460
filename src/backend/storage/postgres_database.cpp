#include "backend/storage/postgres_database.h"

#include <libpq-fe.h>

#include <array>
#include <charconv>
#include <memory>
#include <string>
#include <vector>

#include "backend/storage/storage.h"

namespace backend::storage {

namespace {

// Owns one PGresult.
struct Result {
  PGresult* result;
  explicit Result(PGresult* r) : result(r) {}
  ~Result() { PQclear(result); }
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;
};

class PostgresRow final : public Row {
 public:
  PostgresRow(PGresult* result, int row) : result_(result), row_(row) {}
  bool IsNull(int column) const override { return PQgetisnull(result_, row_, column) != 0; }
  std::int64_t Int(int column) const override {
    const char* text = PQgetvalue(result_, row_, column);
    std::int64_t value = 0;
    const auto length = static_cast<std::size_t>(PQgetlength(result_, row_, column));
    if (std::from_chars(text, text + length, value).ec != std::errc()) {
      throw StorageError("PostgreSQL returned a non-number where a number was expected");
    }
    return value;
  }
  std::string Text(int column) const override {
    return std::string(PQgetvalue(result_, row_, column),
                       static_cast<std::size_t>(PQgetlength(result_, row_, column)));
  }

 private:
  PGresult* result_;
  int row_;
};

// Text that names the failure, without the connection string (it may hold a password).
std::string ErrorText(PGconn* connection) {
  std::string text = PQerrorMessage(connection);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

class PostgresConnection final : public Connection {
 public:
  explicit PostgresConnection(const std::string& conninfo)
      : connection_(PQconnectdb(conninfo.c_str())) {
    if (!connection_ || PQstatus(connection_) != CONNECTION_OK) {
      const std::string message =
          connection_ ? ErrorText(connection_) : std::string("out of memory");
      PQfinish(connection_);
      connection_ = nullptr;
      throw StorageUnavailable("cannot connect to PostgreSQL: " + message);
    }
    Configure();
  }

  ~PostgresConnection() override { PQfinish(connection_); }
  PostgresConnection(const PostgresConnection&) = delete;
  PostgresConnection& operator=(const PostgresConnection&) = delete;

  std::int64_t Run(Query query, std::span<const Param> params, const RowCallback& on_row) override {
    if (in_transaction_) return RunOnce(query, params, on_row);
    // A read may go again on a new connection; a write may not, as it may have been done
    // before its answer was lost.
    if (std::string_view(QueryText(query)).starts_with("SELECT")) {
      return OnceMoreIfDropped([&] { return RunOnce(query, params, on_row); });
    }
    EnsureConnected();
    return RunOnce(query, params, on_row);
  }

  // BEGIN, the statements and COMMIT go out together in pipeline mode, then the answers are
  // read in order: one round trip. After a failure the server skips the rest up to the sync
  // and leaves the transaction aborted, so it is rolled back.
  bool BatchesSaveRoundTrips() const override { return true; }

  void RunBatchInTransaction(std::span<const BatchStatement> statements) override {
    EnsureConnected();
    for (const auto& statement : statements) Prepared(statement.query);
    if (PQenterPipelineMode(connection_) != 1) {
      throw StorageError("PostgreSQL refused pipeline mode: " + ErrorText(connection_));
    }
    // One snapshot for every statement: under the default isolation each statement sees what
    // committed before it, so a row committed between two of them (a racing first login's
    // account) would be missed by one and found by the next.
    bool sent = SendCommand("BEGIN ISOLATION LEVEL REPEATABLE READ");
    for (const auto& statement : statements) {
      const TextParams text(statement.params);
      sent = sent && PQsendQueryPrepared(connection_, Prepared(statement.query).c_str(),
                                         text.count(), text.values.data(), text.lengths.data(),
                                         text.formats.data(), 0) == 1;
    }
    sent = sent && SendCommand("COMMIT") && PQpipelineSync(connection_) == 1;
    if (!sent) Abandon("sending a transaction");
    // One answer per command (each followed by a null), then the sync's.
    std::vector<std::unique_ptr<Result>> answers;
    for (std::size_t i = 0; i < statements.size() + 2; ++i) {
      PGresult* answer = PQgetResult(connection_);
      if (!answer) Abandon("reading a transaction's answers");
      answers.push_back(std::make_unique<Result>(answer));
      while (PGresult* extra = PQgetResult(connection_)) PQclear(extra);
    }
    Result sync(PQgetResult(connection_));
    const bool synced = sync.result && PQresultStatus(sync.result) == PGRES_PIPELINE_SYNC;
    if (!synced || PQexitPipelineMode(connection_) != 1) Abandon("ending a transaction");
    for (std::size_t i = 0; i < answers.size(); ++i) {
      PGresult* answer = answers[i]->result;
      const auto status = PQresultStatus(answer);
      if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK) continue;
      const char* what =
          i == 0 || i > statements.size() ? "BEGIN or COMMIT" : QueryText(statements[i - 1].query);
      try {
        Simple("ROLLBACK");
      } catch (const StorageError&) {
        // The first error is the one worth reporting.
      }
      Fail(answer, what);
    }
    for (std::size_t i = 0; i < statements.size(); ++i) {
      PGresult* answer = answers[i + 1]->result;
      if (PQresultStatus(answer) == PGRES_TUPLES_OK) HandRows(answer, statements[i].on_row);
    }
  }

  void ExecuteScript(std::string_view sql) override { Simple(std::string(sql)); }
  void Begin() override {
    OnceMoreIfDropped([&] { Simple("BEGIN"); });
    in_transaction_ = true;
  }
  // A transaction that failed inside answers COMMIT with "ROLLBACK"; that is no success.
  void Commit() override {
    in_transaction_ = false;
    Result result(PQexec(connection_, "COMMIT"));
    Check(result.result, PGRES_COMMAND_OK, "COMMIT");
    if (std::string_view(PQcmdStatus(result.result)) != "COMMIT") {
      throw StorageError("COMMIT: the transaction was rolled back");
    }
  }
  void Rollback() override {
    in_transaction_ = false;
    if (PQstatus(connection_) == CONNECTION_OK) Simple("ROLLBACK");
  }
  void LockForMigration() override { Simple("SELECT pg_advisory_xact_lock(7311999)"); }
  std::int64_t ClockMilliseconds() override {
    return OnceMoreIfDropped([&] {
      const char* sql = "SELECT CAST(EXTRACT(EPOCH FROM clock_timestamp()) * 1000 AS BIGINT)";
      Result result(PQexec(connection_, sql));
      Check(result.result, PGRES_TUPLES_OK, sql);
      return PostgresRow(result.result, 0).Int(0);
    });
  }

 private:
  std::int64_t RunOnce(Query query, std::span<const Param> params, const RowCallback& on_row) {
    const auto& name = Prepared(query);
    const TextParams text(params);
    Result result(PQexecPrepared(connection_, name.c_str(), text.count(), text.values.data(),
                                 text.lengths.data(), text.formats.data(), 0));
    const auto status = PQresultStatus(result.result);
    if (status == PGRES_TUPLES_OK) return HandRows(result.result, on_row);
    Check(result.result, PGRES_COMMAND_OK, QueryText(query));
    const char* changed = PQcmdTuples(result.result);
    return changed && *changed ? std::stoll(changed) : 0;
  }

  // Runs `work` on a live connection, and once more on a new one when the old one turns out to
  // have been dropped (a server restarted, or it ended the session while it sat idle: that
  // shows only when the connection is next used). Only for work that changed nothing when it
  // failed: a read, or a BEGIN.
  template <typename Work>
  auto OnceMoreIfDropped(Work&& work) -> decltype(work()) {
    EnsureConnected();
    try {
      return work();
    } catch (const StorageUnavailable&) {
      if (PQstatus(connection_) == CONNECTION_OK) throw;
    }
    EnsureConnected();
    return work();
  }

  // Every value as text with its length (so no terminating NUL is needed); numbers are
  // written out here and live as long as this.
  struct TextParams {
    explicit TextParams(std::span<const Param> params)
        : values(params.size(), nullptr), lengths(params.size(), 0), formats(params.size(), 0) {
      numbers.reserve(params.size());
      for (std::size_t i = 0; i < params.size(); ++i) {
        if (std::holds_alternative<std::int64_t>(params[i])) {
          numbers.push_back(std::to_string(std::get<std::int64_t>(params[i])));
          values[i] = numbers.back().c_str();
          lengths[i] = static_cast<int>(numbers.back().size());
        } else if (std::holds_alternative<std::string_view>(params[i])) {
          const auto text = std::get<std::string_view>(params[i]);
          values[i] = text.data();
          lengths[i] = static_cast<int>(text.size());
        }
      }
    }
    int count() const { return static_cast<int>(values.size()); }
    std::vector<std::string> numbers;
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;
  };

  // The statement's name, prepared on this connection first if it is not yet.
  const std::string& Prepared(Query query) {
    const auto index = static_cast<std::size_t>(query);
    auto& name = names_[index];
    if (name.empty()) {
      const std::string made = "q" + std::to_string(index);
      Result prepared(PQprepare(connection_, made.c_str(), QueryText(query), 0, nullptr));
      Check(prepared.result, PGRES_COMMAND_OK, QueryText(query));
      name = made;
    }
    return name;
  }

  static std::int64_t HandRows(PGresult* result, const RowCallback& on_row) {
    const int rows = PQntuples(result);
    for (int row = 0; on_row && row < rows; ++row) on_row(PostgresRow(result, row));
    return rows;
  }

  bool SendCommand(const char* sql) {
    return PQsendQueryParams(connection_, sql, 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
  }

  // The session's settings, on every new connection (a reset one included).
  void Configure() {
    Simple("SET client_min_messages = warning");
    // Every statement reads or writes a few rows through an index, so one generic plan per
    // prepared statement serves every call: planning again at each call (PostgreSQL keeps doing
    // so for the board reads, whose generic "LIMIT $n" it costs as a tenth of the board) took
    // longer than running them. Without parallel workers, whose start takes milliseconds and
    // which that guess would choose on a large board.
    Simple("SET plan_cache_mode = force_generic_plan");
    Simple("SET max_parallel_workers_per_gather = 0");
  }

  // A pipeline that broke off midway: the connection is made afresh before the next statement.
  [[noreturn]] void Abandon(const char* what) {
    const std::string message =
        std::string("PostgreSQL failed while ") + what + ": " + ErrorText(connection_);
    PQreset(connection_);
    names_.fill({});
    if (PQstatus(connection_) == CONNECTION_OK) Configure();
    throw StorageUnavailable(message);
  }

  // A connection that broke (the server restarted) is made again before the next statement;
  // its prepared statements went with it. Never inside a transaction: the rest of it would run
  // on the new connection without the beginning (a balance moved without its ledger row), so
  // the statement fails instead and the transaction is answered as unavailable.
  void EnsureConnected() {
    if (PQstatus(connection_) == CONNECTION_OK) return;
    PQreset(connection_);
    names_.fill({});
    if (PQstatus(connection_) != CONNECTION_OK) {
      throw StorageUnavailable("PostgreSQL is unreachable: " + ErrorText(connection_));
    }
    Configure();
  }

  void Simple(const std::string& sql) {
    Result result(PQexec(connection_, sql.c_str()));
    const auto status = PQresultStatus(result.result);
    if (status == PGRES_TUPLES_OK) return;
    Check(result.result, PGRES_COMMAND_OK, sql.c_str());
  }

  void Check(PGresult* result, ExecStatusType wanted, const char* what) {
    if (PQresultStatus(result) != wanted) Fail(result, what);
  }

  [[noreturn]] void Fail(PGresult* result, const char* what) {
    const char* detail = result ? PQresultErrorMessage(result) : "";
    std::string message = std::string(what) + ": " + (*detail ? detail : ErrorText(connection_));
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
      message.pop_back();
    if (PQstatus(connection_) != CONNECTION_OK) throw StorageUnavailable(message);
    // Class 40 (serialisation, deadlock) and 53 (insufficient resources): worth a retry.
    const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
    if (state &&
        (std::string_view(state).starts_with("40") || std::string_view(state).starts_with("53"))) {
      throw StorageUnavailable(message);
    }
    throw StorageError(message);
  }

  PGconn* connection_;
  std::array<std::string, kQueryCount> names_{};  // empty: not prepared on this connection
  bool in_transaction_ = false;
};

}  // namespace

std::unique_ptr<Connection> OpenPostgres(const std::string& conninfo) {
  return std::make_unique<PostgresConnection>(conninfo);
}

}  // namespace backend::storage

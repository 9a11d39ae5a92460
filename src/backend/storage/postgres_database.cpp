#include "backend/storage/postgres_database.h"

#include <libpq-fe.h>

#include <array>
#include <charconv>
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
    Simple("SET client_min_messages = warning");
    // Every statement reads or writes a few rows through an index, so one generic plan per
    // prepared statement serves every call: planning again at each call (PostgreSQL keeps doing
    // so for the board reads, whose generic "LIMIT $n" it costs as a tenth of the board) took
    // longer than running them. Without parallel workers, whose start takes milliseconds and
    // which that guess would choose on a large board.
    Simple("SET plan_cache_mode = force_generic_plan");
    Simple("SET max_parallel_workers_per_gather = 0");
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
    const auto index = static_cast<std::size_t>(query);
    const std::string name = "q" + std::to_string(index);
    if (!prepared_[index]) {
      Result prepared(PQprepare(connection_, name.c_str(), QueryText(query), 0, nullptr));
      Check(prepared.result, PGRES_COMMAND_OK, QueryText(query));
      prepared_[index] = true;
    }
    // Every value goes as text; numbers are written out here, so the texts must live on.
    std::vector<std::string> numbers;
    numbers.reserve(params.size());
    std::vector<const char*> values(params.size(), nullptr);
    std::vector<int> lengths(params.size(), 0);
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
    // Text parameters are passed with their lengths, so no terminating NUL is needed.
    std::vector<int> formats(params.size(), 0);
    Result result(PQexecPrepared(connection_, name.c_str(), static_cast<int>(params.size()),
                                 values.data(), lengths.data(), formats.data(), 0));
    const auto status = PQresultStatus(result.result);
    if (status == PGRES_TUPLES_OK) {
      const int rows = PQntuples(result.result);
      for (int row = 0; on_row && row < rows; ++row) on_row(PostgresRow(result.result, row));
      return rows;
    }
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

  // A connection that broke (the server restarted) is made again before the next statement;
  // its prepared statements went with it. Never inside a transaction: the rest of it would run
  // on the new connection without the beginning (a balance moved without its ledger row), so
  // the statement fails instead and the transaction is answered as unavailable.
  void EnsureConnected() {
    if (PQstatus(connection_) == CONNECTION_OK) return;
    PQreset(connection_);
    prepared_.fill(false);
    if (PQstatus(connection_) != CONNECTION_OK) {
      throw StorageUnavailable("PostgreSQL is unreachable: " + ErrorText(connection_));
    }
  }

  void Simple(const std::string& sql) {
    Result result(PQexec(connection_, sql.c_str()));
    const auto status = PQresultStatus(result.result);
    if (status == PGRES_TUPLES_OK) return;
    Check(result.result, PGRES_COMMAND_OK, sql.c_str());
  }

  void Check(PGresult* result, ExecStatusType wanted, const char* what) {
    if (PQresultStatus(result) == wanted) return;
    const std::string message = std::string(what) + ": " + ErrorText(connection_);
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
  std::array<bool, kQueryCount> prepared_{};
  bool in_transaction_ = false;
};

}  // namespace

std::unique_ptr<Connection> OpenPostgres(const std::string& conninfo) {
  return std::make_unique<PostgresConnection>(conninfo);
}

}  // namespace backend::storage

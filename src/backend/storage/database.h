#pragma once
// The seam between SqlStorage and a database engine: connections that run the prepared
// statements of queries.h, and a pool that lends them out. SQLite has one connection (one
// writer); PostgreSQL has one per service thread.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "backend/storage/queries.h"

namespace backend::storage {

// A statement parameter: NULL, a whole number or text (bound as text, never spliced into SQL).
using Param = std::variant<std::nullptr_t, std::int64_t, std::string_view>;

class Row {
 public:
  virtual ~Row() = default;
  virtual bool IsNull(int column) const = 0;
  virtual std::int64_t Int(int column) const = 0;
  virtual std::string Text(int column) const = 0;
};
using RowCallback = std::function<void(const Row&)>;

// One statement of a batch (Connection::RunBatchInTransaction), with what to do with its rows.
struct BatchStatement {
  Query query;
  std::vector<Param> params;
  RowCallback on_row = {};
};

class Connection {
 public:
  virtual ~Connection() = default;
  // Runs one prepared statement; on_row (when set) sees each row it returns. Returns the number
  // of rows it returned or changed.
  virtual std::int64_t Run(Query query, std::span<const Param> params,
                           const RowCallback& on_row = {}) = 0;
  // Runs SQL text without parameters (schema scripts); never text from outside.
  virtual void ExecuteScript(std::string_view sql) = 0;
  // A write transaction: SQLite takes the write lock at once, so two writers queue instead of
  // failing halfway.
  virtual void Begin() = 0;
  virtual void Commit() = 0;
  virtual void Rollback() = 0;
  // Inside a transaction: waits until no other process is migrating the same database.
  virtual void LockForMigration() = 0;
  // The database's clock, Unix milliseconds (SQLite: the clock of the machine holding the
  // file, which every process sharing the file reads).
  virtual std::int64_t ClockMilliseconds() = 0;
  // Runs the statements, none of which needs another's answer for its parameters, in one write
  // transaction: committed when all succeed, rolled back (and the error thrown) otherwise. The
  // rows may be handed over only once the transaction has committed. PostgreSQL sends the
  // whole transaction at once, one round trip instead of one per statement.
  virtual void RunBatchInTransaction(std::span<const BatchStatement> statements);
  // Whether a batch costs less than its statements one by one (they cross a network).
  virtual bool BatchesSaveRoundTrips() const { return false; }
};

using Params = std::initializer_list<Param>;

// connection.Run over a braced list of parameters.
inline std::int64_t Run(Connection& connection, Query query, Params params,
                        const RowCallback& on_row = {}) {
  return connection.Run(query, std::span<const Param>(params.begin(), params.size()), on_row);
}

// Lends connections; a Lease gives its connection back when it goes.
class ConnectionPool {
 public:
  explicit ConnectionPool(std::vector<std::unique_ptr<Connection>> connections);

  class Lease {
   public:
    Lease(ConnectionPool& pool, std::unique_ptr<Connection> connection)
        : pool_(&pool), connection_(std::move(connection)) {}
    Lease(Lease&&) = default;
    Lease& operator=(Lease&&) = delete;
    ~Lease();
    Connection& operator*() const { return *connection_; }
    Connection* operator->() const { return connection_.get(); }

   private:
    ConnectionPool* pool_;
    std::unique_ptr<Connection> connection_;
  };

  Lease Acquire();
  std::size_t size() const { return size_; }

 private:
  void GiveBack(std::unique_ptr<Connection> connection);

  std::mutex mutex_;
  std::condition_variable returned_;
  std::vector<std::unique_ptr<Connection>> idle_;
  std::size_t size_;
};

// Runs `work` inside a write transaction on `connection`: committed when it returns, rolled
// back when it throws.
template <typename Work>
auto InTransaction(Connection& connection, Work&& work) -> decltype(work()) {
  connection.Begin();
  try {
    if constexpr (std::is_void_v<decltype(work())>) {
      work();
      connection.Commit();
    } else {
      auto result = work();
      connection.Commit();
      return result;
    }
  } catch (...) {
    try {
      connection.Rollback();
    } catch (...) {
      // The first error is the one worth reporting; a connection that failed it is reset.
    }
    throw;
  }
}

}  // namespace backend::storage

/*
 * Lends idle connections under one mutex: Acquire takes one or blocks until a lease's destructor
 * returns one through GiveBack and wakes a waiter.
 */
#include "backend/storage/database.h"

namespace backend::storage {

void Connection::RunBatchInTransaction(std::span<const BatchStatement> statements) {
  InTransaction(*this, [&] {
    for (const auto& statement : statements) {
      Run(statement.query, statement.params, statement.on_row);
    }
  });
}

ConnectionPool::ConnectionPool(std::vector<std::unique_ptr<Connection>> connections)
    : idle_(std::move(connections)), size_(idle_.size()) {}

ConnectionPool::Lease::~Lease() {
  // A moved-from lease holds null and returns nothing.
  if (connection_) pool_->GiveBack(std::move(connection_));
}

ConnectionPool::Lease ConnectionPool::Acquire() {
  std::unique_lock lock(mutex_);
  // No time limit: with a pool of one, a thread must drop its lease before acquiring again.
  returned_.wait(lock, [this] { return !idle_.empty(); });
  auto connection = std::move(idle_.back());
  idle_.pop_back();
  return Lease(*this, std::move(connection));
}

void ConnectionPool::GiveBack(std::unique_ptr<Connection> connection) {
  {
    std::lock_guard lock(mutex_);
    idle_.push_back(std::move(connection));
  }
  returned_.notify_one();
}

}  // namespace backend::storage

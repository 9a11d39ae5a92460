#pragma once
// SQLite: one connection in write-ahead-log mode, statements prepared once and reused.

#include <memory>
#include <string>

#include "backend/storage/database.h"

namespace backend::storage {

struct SqliteOptions {
  std::string path;  // a file, or ":memory:"
  // "normal": a commit is in the log file when it returns, so it survives the process being
  // killed (only a power cut can lose the last commits). "full": synced to disk on every commit.
  std::string synchronous = "normal";
  int busy_timeout_ms = 5000;
  // Copy the log into the database file on a thread of its own (every checkpoint_interval_ms)
  // instead of inside whichever commit fills it: the copy and its fsync take milliseconds that a
  // request would otherwise wait for.
  bool background_checkpoint = true;
  int checkpoint_interval_ms = 200;
};

std::unique_ptr<Connection> OpenSqlite(const SqliteOptions& options);

}  // namespace backend::storage

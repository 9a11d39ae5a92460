#pragma once
// Opens the storage that a --database value names and brings its schema up to date:
// "postgresql://..." (or "postgres://...") is PostgreSQL, anything else a SQLite file.

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "backend/storage/storage.h"

namespace backend::storage {

struct StorageOptions {
  std::string database;
  std::size_t connections = 1;  // PostgreSQL: one per service thread; SQLite always has one
  std::string sqlite_synchronous = "normal";
  // How long a node keeps a board's bucket counts (see BucketCountsCache); 0: not at all, as
  // several instances over one database need.
  std::chrono::milliseconds board_cache_lifetime{0};
};

bool IsPostgresAddress(const std::string& database);

// Throws StorageError when the database cannot be opened or migrated.
std::unique_ptr<Storage> OpenStorage(const StorageOptions& options, std::int64_t now);

}  // namespace backend::storage

/*
 * Picks the engine from the address prefix, opens its connections, migrates through the first one,
 * and only then hands them to a pool inside SqlStorage.
 */
#include "backend/storage/open_storage.h"

#include "backend/storage/migrations.h"
#include "backend/storage/postgres_database.h"
#include "backend/storage/sql_storage.h"
#include "backend/storage/sqlite_database.h"

namespace backend::storage {

bool IsPostgresAddress(const std::string& database) {
  return database.starts_with("postgresql://") || database.starts_with("postgres://");
}

std::unique_ptr<Storage> OpenStorage(const StorageOptions& options, std::int64_t now) {
  std::vector<std::unique_ptr<Connection>> connections;
  std::string engine;
  if (IsPostgresAddress(options.database)) {
    engine = "postgresql";
    // A count of 0 still opens one connection: front() below needs it, and an empty pool would
    // block Acquire forever.
    for (std::size_t i = 0; i < std::max<std::size_t>(options.connections, 1); ++i) {
      connections.push_back(OpenPostgres(options.database));
    }
    // Once is enough, as the schema belongs to the database all these connections share.
    Migrate(*connections.front(), PostgresMigrations(), now);
  } else {
    engine = "sqlite";
    connections.push_back(OpenSqlite({options.database, options.sqlite_synchronous}));
    Migrate(*connections.front(), SqliteMigrations(), now);
  }
  return std::make_unique<SqlStorage>(engine,
                                      std::make_unique<ConnectionPool>(std::move(connections)),
                                      options.board_cache_lifetime);
}

}  // namespace backend::storage

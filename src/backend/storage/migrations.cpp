#include "backend/storage/migrations.h"

#include <string>

#include "backend/storage/storage.h"

namespace backend::storage {

int Migrate(Connection& connection, std::span<const Migration> migrations, std::int64_t now) {
  return InTransaction(connection, [&] {
    // Two services starting together on one database: the second waits here, then finds
    // the work done. The table is made under the lock too: two PostgreSQL sessions creating
    // it "if not exists" at once can both miss it, and the second fails on the catalogue.
    connection.LockForMigration();
    connection.ExecuteScript(
        "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, "
        "name TEXT NOT NULL, applied_at BIGINT NOT NULL)");
    std::int64_t current = 0;
    connection.Run(Query::kSchemaVersion, {}, [&](const Row& row) {
      if (!row.IsNull(0)) current = row.Int(0);
    });
    const int known = migrations.empty() ? 0 : migrations.back().version;
    if (current > known) {
      throw StorageError("the database's schema is at version " + std::to_string(current) +
                         ", newer than this bluff-backend knows (" + std::to_string(known) + ")");
    }
    for (const auto& migration : migrations) {
      if (migration.version <= current) continue;
      connection.ExecuteScript(migration.sql);
      const Param params[] = {std::int64_t{migration.version}, migration.name, now};
      connection.Run(Query::kRecordMigration, params);
      current = migration.version;
    }
    return static_cast<int>(current);
  });
}

}  // namespace backend::storage

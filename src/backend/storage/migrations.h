#pragma once
// Versioned schema migrations: the SQL files under migrations/<engine>/NNN_name.sql, compiled in.
// Migrate applies, in one transaction, every version the database has not had yet and records
// each in schema_migrations; a database from a newer bluff-backend is refused.

#include <span>
#include <string_view>

#include "backend/storage/database.h"

namespace backend::storage {

struct Migration {
  int version;
  std::string_view name;
  std::string_view sql;
};

std::span<const Migration> SqliteMigrations();
std::span<const Migration> PostgresMigrations();

// Returns the schema version the database is at afterwards.
int Migrate(Connection& connection, std::span<const Migration> migrations, std::int64_t now);

}  // namespace backend::storage

#pragma once
// PostgreSQL through libpq: each connection prepares the statements it runs, once, and binds
// every value as a parameter.

#include <memory>
#include <string>

#include "backend/storage/database.h"

namespace backend::storage {

// `conninfo` is a libpq connection string or URI (postgresql://user@host:port/db).
std::unique_ptr<Connection> OpenPostgres(const std::string& conninfo);

}  // namespace backend::storage

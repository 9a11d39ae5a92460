/*
 * Gives each test a temporary folder, a database and a running service on it, and takes them down
 * again. One counter numbers both the logs and the empty SQLite files, so no two share a path.
 */
#include "backend_fixture.h"

#include <stdlib.h>

#include <filesystem>

#include "postgres_server.h"

namespace backend::testing {

std::string EngineName(const ::testing::TestParamInfo<Engine>& info) {
  return info.param == Engine::kSqlite ? "SQLite" : "PostgreSQL";
}

void BackendTest::SetUp() {
  // mkdtemp writes the final name over the X's, so this must be a writable array.
  char folder[] = "/tmp/bluff-backend-test.XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  folder_ = folder;
  if (GetParam() == Engine::kPostgres) {
    auto* server = PostgresServer::Shared();
    if (!server) GTEST_SKIP() << PostgresServer::SkipReason();
    database_ = server->NewDatabase();
  } else {
    database_ = folder_ + "/backend.sqlite3";
  }
  StartBackend();
}

void BackendTest::TearDown() {
  // The service goes first because its files may lie in the folder. The error_code overload
  // reports a failed removal without throwing.
  backend_.reset();
  std::error_code error;
  std::filesystem::remove_all(folder_, error);
}

void BackendTest::StartBackend(std::vector<std::string> args) {
  // Ends the old service before the new one starts; assignment alone would construct the new one
  // first.
  backend_.reset();
  backend_ = std::make_unique<BackendProcess>(
      database_, folder_ + "/backend-" + std::to_string(++processes_) + ".log", std::move(args));
}

void BackendTest::WaitForKilledClients() {
  if (GetParam() != Engine::kPostgres) return;
  ASSERT_TRUE(PostgresServer::WaitUntilAlone(database_, 20000))
      << "the killed service's database sessions stayed open";
}

std::string BackendTest::EmptyDatabase() {
  // Shared() is not null here, because SetUp skips the test when there is no server.
  if (GetParam() == Engine::kPostgres) return PostgresServer::Shared()->NewDatabase();
  return folder_ + "/empty-" + std::to_string(++processes_) + ".sqlite3";
}

std::unique_ptr<BackendProcess> BackendTest::SecondBackend(std::vector<std::string> args) {
  return std::make_unique<BackendProcess>(
      database_, folder_ + "/backend-" + std::to_string(++processes_) + ".log", std::move(args));
}

}  // namespace backend::testing

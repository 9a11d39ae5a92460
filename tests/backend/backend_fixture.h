#pragma once
// Every integration case runs twice: on SQLite (a file in a temporary folder) and on a real
// PostgreSQL server that the tests start themselves (skipped, saying why, only when PostgreSQL
// is not installed).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backend_process.h"
#include "test_client.h"

namespace backend::testing {

enum class Engine { kSqlite, kPostgres };

class BackendTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts (or restarts with new flags) the service on this case's database.
  void StartBackend(std::vector<std::string> args = {});
  BackendProcess& backend() { return *backend_; }
  TestClient client() const { return TestClient(backend_->port()); }
  const std::string& database() const { return database_; }
  std::string folder() const { return folder_; }
  // Another service process over the same database.
  std::unique_ptr<BackendProcess> SecondBackend(std::vector<std::string> args = {});
  // After a service was killed: waits until the database has finished what it was doing for
  // it (PostgreSQL; nothing to wait for with SQLite, whose writer was the process itself).
  void WaitForKilledClients();
  // A database of the case's engine that no service has opened yet.
  std::string EmptyDatabase();

 private:
  std::string folder_;
  std::string database_;
  std::unique_ptr<BackendProcess> backend_;
  int processes_ = 0;
};

std::string EngineName(const ::testing::TestParamInfo<Engine>& info);

#define BLUFF_BACKEND_ENGINES(suite)                                                 \
  INSTANTIATE_TEST_SUITE_P(Engines, suite,                                           \
                           ::testing::Values(::backend::testing::Engine::kSqlite,    \
                                             ::backend::testing::Engine::kPostgres), \
                           ::backend::testing::EngineName)

}  // namespace backend::testing

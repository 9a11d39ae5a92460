// A PostgreSQL connection that breaks: outside a transaction it is made again for the next
// statement; inside one the transaction fails whole, and none of its statements runs on the
// new connection by itself.
#include <gtest/gtest.h>

#include "backend/storage/database.h"
#include "backend/storage/migrations.h"
#include "backend/storage/postgres_database.h"
#include "backend/storage/storage.h"
#include "postgres_server.h"

namespace backend::testing {
namespace {

using storage::Query;

class PostgresConnectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* server = PostgresServer::Shared();
    if (!server) GTEST_SKIP() << PostgresServer::SkipReason();
    database_ = server->NewDatabase();
    connection_ = storage::OpenPostgres(database_);
    storage::Migrate(*connection_, storage::PostgresMigrations(), 1);
  }
  void Write(std::string_view key) {
    storage::Run(*connection_, Query::kUpsertTitleData, {key, std::string_view("v"), 1});
  }
  bool Stored(std::string_view key) {
    return storage::Run(*connection_, Query::kTitleDataKey, {key}) == 1;
  }

  std::string database_;
  std::unique_ptr<storage::Connection> connection_;
};

TEST_F(PostgresConnectionTest, ABreakInsideATransactionFailsItAndNothingOfItStays) {
  connection_->Begin();
  Write("before-the-break");
  PostgresServer::DisconnectOthers(database_);
  EXPECT_THROW(Write("after-the-break"), storage::StorageUnavailable);
  // A caller that carries on regardless does not get the rest run on a new connection.
  EXPECT_THROW(Write("carried-on"), storage::StorageUnavailable);
  connection_->Rollback();
  // The next statement, outside the transaction, reconnects.
  for (const auto* key : {"before-the-break", "after-the-break", "carried-on"}) {
    EXPECT_FALSE(Stored(key)) << key;
  }
  Write("later");
  EXPECT_TRUE(Stored("later"));
}

// The server ending an idle session (as a restart does) shows only when the connection is next
// used; a transaction's BEGIN and a read, which changed nothing when they failed, go again on
// a new connection instead of failing the call.
TEST_F(PostgresConnectionTest, ADroppedIdleConnectionIsMadeAgainForTheNextTransactionOrRead) {
  Write("first");
  PostgresServer::DisconnectOthers(database_);
  storage::InTransaction(*connection_, [&] { Write("second"); });
  PostgresServer::DisconnectOthers(database_);
  EXPECT_TRUE(Stored("first"));
  EXPECT_TRUE(Stored("second"));
}

}  // namespace
}  // namespace backend::testing

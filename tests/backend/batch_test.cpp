// A batch of statements in one transaction (PostgreSQL sends it as one pipeline): every
// statement's rows come back, a failing statement takes the whole batch back with it, and the
// connection goes on serving. Once on SQLite and once on PostgreSQL.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "backend/storage/migrations.h"
#include "backend/storage/postgres_database.h"
#include "backend/storage/sqlite_database.h"
#include "backend/storage/storage.h"
#include "backend_fixture.h"
#include "postgres_server.h"

namespace backend::testing {
namespace {

using storage::BatchStatement;
using storage::Query;

class BatchTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    if (GetParam() == Engine::kSqlite) {
      char folder[] = "/tmp/bluff-batch-test.XXXXXX";
      ASSERT_NE(mkdtemp(folder), nullptr);
      folder_ = folder;
      connection_ = storage::OpenSqlite({folder_ + "/db.sqlite3"});
      storage::Migrate(*connection_, storage::SqliteMigrations(), 0);
      return;
    }
    auto* postgres = PostgresServer::Shared();
    if (!postgres) GTEST_SKIP() << PostgresServer::SkipReason();
    connection_ = storage::OpenPostgres(postgres->NewDatabase());
    storage::Migrate(*connection_, storage::PostgresMigrations(), 0);
  }
  void TearDown() override {
    connection_.reset();
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }

  // The title data value of `key`, or "" when there is none.
  std::string TitleValue(std::string_view key) {
    std::string value;
    storage::Run(*connection_, Query::kTitleDataKey, {key},
                 [&](const storage::Row& row) { value = row.Text(1); });
    return value;
  }

  std::unique_ptr<storage::Connection> connection_;
  std::string folder_;
};

TEST_P(BatchTest, EveryStatementRunsAndHandsItsRowsOver) {
  std::vector<std::string> keys;
  const auto collect = [&](const storage::Row& row) { keys.push_back(row.Text(0)); };
  const BatchStatement batch[] = {
      {Query::kUpsertTitleData, {std::string_view("a"), std::string_view("1"), std::int64_t{5}}},
      {Query::kUpsertTitleData, {std::string_view("b"), std::string_view("2"), std::int64_t{5}}},
      {Query::kAllTitleData, {}, collect},
      {Query::kTitleDataKey, {std::string_view("b")}, collect},
  };
  connection_->RunBatchInTransaction(batch);
  std::sort(keys.begin(), keys.end() - 1);
  EXPECT_EQ(keys, (std::vector<std::string>{"a", "b", "b"}));
  EXPECT_EQ(TitleValue("a"), "1");
}

TEST_P(BatchTest, AFailingStatementTakesTheWholeBatchBackAndTheConnectionGoesOn) {
  // The second statement breaks a constraint: the ledger of a player that does not exist.
  const BatchStatement batch[] = {
      {Query::kUpsertTitleData,
       {std::string_view("kept?"), std::string_view("no"), std::int64_t{5}}},
      {Query::kInsertStartingLedger,
       {std::int64_t{424242}, std::string_view("CN"), std::int64_t{10}, std::string_view("k"),
        std::int64_t{5}}},
      {Query::kUpsertTitleData,
       {std::string_view("after"), std::string_view("no"), std::int64_t{5}}},
  };
  EXPECT_THROW(connection_->RunBatchInTransaction(batch), storage::StorageError);
  EXPECT_EQ(TitleValue("kept?"), "");
  EXPECT_EQ(TitleValue("after"), "");
  // Outside a transaction and ready for the next one, batch or not.
  const BatchStatement next[] = {
      {Query::kUpsertTitleData,
       {std::string_view("next"), std::string_view("yes"), std::int64_t{6}}},
  };
  connection_->RunBatchInTransaction(next);
  EXPECT_EQ(TitleValue("next"), "yes");
  storage::Run(*connection_, Query::kUpsertTitleData,
               {std::string_view("single"), std::string_view("yes"), std::int64_t{6}});
  EXPECT_EQ(TitleValue("single"), "yes");
}

BLUFF_BACKEND_ENGINES(BatchTest);

}  // namespace
}  // namespace backend::testing

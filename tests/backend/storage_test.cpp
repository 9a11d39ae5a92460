// SqlStorage on a SQLite file: the schema is migrated once and recorded, a database from a newer
// version is refused, the ledger's rules hold inside the storage itself, and the positions around
// a player agree with a plain count on a board full of ties.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "backend/api/routes.h"
#include "backend/storage/migrations.h"
#include "backend/storage/open_storage.h"

namespace backend::storage {
namespace {

class SqliteStorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char folder[] = "/tmp/bluff-storage-test.XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    folder_ = folder;
    path_ = folder_ + "/db.sqlite3";
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::unique_ptr<Storage> Open() { return OpenStorage({path_, 1, "normal"}, 100); }
  int SchemaRows() {
    sqlite3* db = nullptr;
    sqlite3_open(path_.c_str(), &db);
    int rows = -1;
    sqlite3_exec(
        db, "SELECT COUNT(*) FROM schema_migrations",
        [](void* out, int, char** values, char**) {
          *static_cast<int*>(out) = std::atoi(values[0]);
          return 0;
        },
        &rows, nullptr);
    sqlite3_close(db);
    return rows;
  }
  PlayerKey NewPlayer(Storage& storage, const std::string& custom_id, std::int64_t coins) {
    LoginRequest login{custom_id, true, "id-" + custom_id, coins, "hash-" + custom_id, 100, 200};
    return storage.Login(login)->player;
  }

  std::string folder_;
  std::string path_;
};

TEST_F(SqliteStorageTest, MigrationsRunOnceAndAreRecorded) {
  const auto migrations = static_cast<int>(SqliteMigrations().size());
  ASSERT_GE(migrations, 1);
  { auto storage = Open(); }
  EXPECT_EQ(SchemaRows(), migrations);
  auto again = Open();
  EXPECT_EQ(SchemaRows(), migrations);
  EXPECT_TRUE(again->Healthy());
}

TEST_F(SqliteStorageTest, ADatabaseOfANewerSchemaIsRefused) {
  { auto storage = Open(); }
  sqlite3* db = nullptr;
  sqlite3_open(path_.c_str(), &db);
  sqlite3_exec(db, "INSERT INTO schema_migrations VALUES (999, 'future', 0)", nullptr, nullptr,
               nullptr);
  sqlite3_close(db);
  try {
    Open();
    ADD_FAILURE() << "opened";
  } catch (const StorageError& error) {
    EXPECT_NE(std::string(error.what()).find("newer"), std::string::npos) << error.what();
  }
}

TEST_F(SqliteStorageTest, TheLogIsCopiedIntoTheDatabaseFileWhileItRuns) {
  auto storage = Open();
  const auto empty = std::filesystem::file_size(path_);
  for (int i = 0; i < 50; ++i) NewPlayer(*storage, "p" + std::to_string(i), 10);
  // The checkpoint thread copies committed pages into the file (every 200 ms), so the log does
  // not grow without bound while the service runs.
  for (int waited = 0; std::filesystem::file_size(path_) <= empty && waited < 5000; waited += 50) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_GT(std::filesystem::file_size(path_), empty);
}

TEST_F(SqliteStorageTest, TheStartingBalanceIsTheFirstLedgerRow) {
  auto storage = Open();
  const auto player = NewPlayer(*storage, "p", 500);
  EXPECT_EQ(storage->ReadBalances(player).at("CN"), 500);
  // Its key is taken, so a client cannot replay it into a second grant.
  const auto replay =
      storage->ChangeCurrency({player, "CN", 500, "starting-balance", api::kMaxCurrencyBalance, 1});
  EXPECT_EQ(replay.status, CurrencyResult::Status::kReplayed);
  EXPECT_EQ(storage->ReadBalances(player).at("CN"), 500);
}

TEST_F(SqliteStorageTest, ARefusedChangeLeavesNoLedgerRow) {
  auto storage = Open();
  const auto player = NewPlayer(*storage, "p", 10);
  const auto refused = storage->ChangeCurrency({player, "CN", -11, "k", 100, 1});
  EXPECT_EQ(refused.status, CurrencyResult::Status::kInsufficientFunds);
  EXPECT_EQ(refused.balance, 10);
  const auto later = storage->ChangeCurrency({player, "CN", 95, "k", 100, 1});
  EXPECT_EQ(later.status, CurrencyResult::Status::kBalanceLimit);
  const auto fits = storage->ChangeCurrency({player, "CN", -10, "k", 100, 1});
  EXPECT_EQ(fits.status, CurrencyResult::Status::kApplied);
  EXPECT_EQ(fits.balance, 0);
}

}  // namespace
}  // namespace backend::storage

namespace backend::storage {
namespace {

TEST_F(SqliteStorageTest, PositionsAroundAPlayerMatchACountOfEveryValueAbove) {
  // Long runs of ties, so that windows start and end inside them, on values both below and far
  // above the exact buckets.
  auto storage = Open();
  const std::vector<std::int64_t> values = {
      0,   0,   0,   5,      5,      9,      9,      9,         9,        9,
      300, 300, 301, 70'000, 70'000, 70'000, 70'001, 1'000'000, 1'000'000};
  std::vector<PlayerKey> players;
  for (std::size_t i = 0; i < values.size(); ++i) {
    players.push_back(NewPlayer(*storage, "tie-" + std::to_string(i), 0));
    storage->UpdateStatistic(
        {players.back(), "Board", 0, StatisticMode::kMax, values[i], api::kMaxStatisticValue, 100});
  }
  const auto above = [&](std::int64_t value) {
    return static_cast<std::int64_t>(
        std::count_if(values.begin(), values.end(), [&](std::int64_t v) { return v > value; }));
  };
  for (std::size_t i = 0; i < players.size(); ++i) {
    for (const std::int64_t count : {1, 2, 3, 4, 7, 30}) {
      const auto entries = storage->AroundPlayer("Board", 0, players[i], count);
      ASSERT_EQ(entries.size(), std::min<std::size_t>(values.size(), count));
      for (const auto& entry : entries) {
        EXPECT_EQ(entry.position, above(entry.value))
            << "player " << i << ", count " << count << ", value " << entry.value;
      }
    }
  }
}

}  // namespace
}  // namespace backend::storage

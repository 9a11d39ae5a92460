#pragma once
// Storage over a pool of database connections, the same code for SQLite and PostgreSQL: every
// operation is a few prepared statements, the multi-statement ones in one transaction.

#include <memory>
#include <string>

#include "backend/storage/bucket_counts_cache.h"
#include "backend/storage/database.h"
#include "backend/storage/storage.h"

namespace backend::storage {

class SqlStorage final : public Storage {
 public:
  // `board_cache_lifetime`: how long the bucket counts behind ranks are read again only
  // after a submission on this node (0: every rank reads them).
  SqlStorage(std::string engine, std::unique_ptr<ConnectionPool> pool,
             std::chrono::milliseconds board_cache_lifetime = std::chrono::milliseconds(1000));

  std::string_view Engine() const override { return engine_; }
  bool Healthy() override;
  std::int64_t ClockMilliseconds() override;

  std::optional<LoginResult> Login(const LoginRequest& request) override;
  std::optional<Session> FindSession(std::string_view ticket_hash) override;
  void DeleteSession(std::string_view ticket_hash) override;
  std::int64_t DeleteExpiredSessions(std::int64_t now) override;
  bool ClaimJobRun(const JobClaim& claim) override;

  std::optional<api::AccountInfo> Account(PlayerKey player) override;
  std::optional<PlayerKey> FindPlayer(std::string_view player_id) override;
  api::AccountInfo SetDisplayName(PlayerKey player, std::string_view name) override;
  api::AccountInfo SetAvatarUrl(PlayerKey player, std::string_view url) override;

  api::PlayerData ReadPlayerData(PlayerKey player, const std::vector<std::string>& keys,
                                 bool include_private) override;
  WriteOutcome WritePlayerData(PlayerKey player, const std::map<std::string, std::string>& data,
                               api::Permission permission, std::int64_t now,
                               std::size_t max_keys) override;

  api::TitleData ReadTitleData(const std::vector<std::string>& keys) override;
  void SetTitleData(std::string_view key, std::string_view value, std::int64_t now) override;
  bool DeleteTitleData(std::string_view key) override;
  std::vector<api::NewsItem> ReadNews(std::size_t count) override;
  void PutNews(const api::NewsItem& item) override;
  bool DeleteNews(std::string_view id) override;

  api::Balances ReadBalances(PlayerKey player) override;
  CurrencyResult ChangeCurrency(const CurrencyChange& change) override;

  void AppendEvent(const Event& event) override;
  void TouchPlayer(PlayerKey player, std::int64_t now) override;

  std::int64_t UpdateStatistic(const StatisticUpdate& update) override;
  std::vector<BoardEntry> TopOfBoard(std::string_view statistic, std::int64_t version,
                                     std::int64_t count) override;
  std::vector<BoardEntry> AroundPlayer(std::string_view statistic, std::int64_t version,
                                       PlayerKey player, std::int64_t count) override;
  std::int64_t RebuildBoardBuckets(std::string_view statistic, std::int64_t version) override;

  std::string FriendCode(PlayerKey player, const std::function<std::string()>& new_code) override;
  AddFriendOutcome AddFriendByCode(PlayerKey player, std::string_view code, std::int64_t now,
                                   std::int64_t max_friends) override;
  std::vector<FriendEntry> Friends(PlayerKey player) override;

 private:
  // A returning player's login, in one batch; nothing (and nothing written) when no player
  // has the custom id.
  std::optional<LoginResult> ReturningLogin(Connection& connection, const LoginRequest& request);
  api::AccountInfo UpdateAccount(Query query, PlayerKey player, std::string_view text);
  // The players in the bucket of `value` and in those above it, from the counts at hand or
  // read now.
  BucketCountsCache::Place BucketPlace(Connection& connection, std::string_view statistic,
                                       std::int64_t version, std::int64_t value);

  std::string engine_;
  std::unique_ptr<ConnectionPool> pool_;
  BucketCountsCache bucket_counts_;
};

}  // namespace backend::storage

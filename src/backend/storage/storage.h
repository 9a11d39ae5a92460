#pragma once
// What bluff-backend keeps: accounts, sessions, player data, title data and news, currency
// balances with their ledger, analytics events, leaderboard statistics and friends. One interface;
// SqlStorage implements it over either database engine (SQLite or PostgreSQL). Every write method
// commits before it returns, so a write the service acknowledges is on disk.
//
// Errors: StorageUnavailable when the database cannot be reached or stays busy (the service
// answers 503), StorageError for anything else (500).

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "backend/api/types.h"

namespace backend::storage {

class StorageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class StorageUnavailable : public StorageError {
 public:
  using StorageError::StorageError;
};

// A player's row number inside the database; api::AccountInfo::player_id is the public name.
using PlayerKey = std::int64_t;

struct LoginRequest {
  std::string custom_id;
  bool create_account = true;
  std::string new_player_id;  // used only when the account is made now
  std::int64_t starting_coins = 0;
  std::string ticket_hash;  // SHA-256 of the ticket, hexadecimal
  std::int64_t now = 0;
  std::int64_t ticket_expires_at = 0;
};

struct LoginResult {
  PlayerKey player = 0;
  bool new_account = false;
  api::AccountInfo account;
  api::PlayerData player_data;
  api::TitleData title_data;
  api::Balances currencies;
};

struct Session {
  PlayerKey player = 0;
  std::string player_id;
  std::int64_t expires_at = 0;
  std::int64_t last_seen_at = 0;  // the player's, over all its sessions
};

// How a submitted value joins the one stored.
enum class StatisticMode { kSum, kMax, kLast };

struct StatisticUpdate {
  PlayerKey player = 0;
  std::string statistic;
  std::int64_t version = 0;  // the board: a week's number, or 0 for one that never resets
  StatisticMode mode = StatisticMode::kLast;
  std::int64_t value = 0;      // 0 or more
  std::int64_t max_value = 0;  // a sum stops here
  std::int64_t now = 0;
};

// One row of a board. position: 0-based; players with equal values share one (1, 2, 2, 4).
struct BoardEntry {
  std::string player_id;
  std::string display_name;
  std::string avatar_url;
  std::int64_t value = 0;
  std::int64_t position = 0;
};

struct FriendEntry {
  std::string player_id;
  std::string display_name;
  std::string avatar_url;
  std::int64_t last_seen_at = 0;
};

struct AddFriendOutcome {
  enum class Status { kAdded, kAlreadyFriends, kUnknownCode, kOwnCode, kTooManyFriends };
  Status status = Status::kAdded;
  FriendEntry added;  // for kAdded and kAlreadyFriends
};

enum class WriteOutcome { kWritten, kTooManyKeys };

struct CurrencyChange {
  PlayerKey player = 0;
  std::string currency;
  std::int64_t change = 0;  // signed
  std::string idempotency_key;
  std::int64_t max_balance = 0;
  std::int64_t now = 0;
};

struct CurrencyResult {
  enum class Status { kApplied, kReplayed, kInsufficientFunds, kBalanceLimit, kKeyConflict };
  Status status = Status::kApplied;
  std::int64_t balance = 0;  // after the change; for a refusal, the balance that stays
};

// The run of a scheduled job in one period (its start time divided by its interval).
struct JobClaim {
  std::string job;
  std::int64_t period = 0;
  std::string node;  // who claims it, for the operator
  std::int64_t now = 0;
  std::int64_t forget_before = 0;  // older runs' rows are deleted with a successful claim
};

struct Event {
  PlayerKey player = 0;
  std::string name;
  std::string body;  // JSON text
  std::optional<std::int64_t> client_time;
  std::int64_t now = 0;
};

class Storage {
 public:
  virtual ~Storage() = default;

  // "sqlite" or "postgresql".
  virtual std::string_view Engine() const = 0;
  // Does the database answer a trivial query?
  virtual bool Healthy() = 0;
  // The database's clock, Unix milliseconds: the one time every process over it can share.
  virtual std::int64_t ClockMilliseconds() = 0;

  // Finds the account of custom_id (or makes it when create_account is set and there is none,
  // with its starting coins as the first ledger row), stores the session, and returns all that
  // the login answers with. Nothing when the account does not exist and may not be made.
  virtual std::optional<LoginResult> Login(const LoginRequest& request) = 0;
  virtual std::optional<Session> FindSession(std::string_view ticket_hash) = 0;
  // Ends the session of this ticket hash at once, for every process over the database.
  virtual void DeleteSession(std::string_view ticket_hash) = 0;
  // Claims the job's run in the period for this process; false when it was claimed before, by
  // this or any other process over the database, which then does not run it again.
  virtual bool ClaimJobRun(const JobClaim& claim) = 0;
  // Sessions past their expiry are deleted; returns how many.
  virtual std::int64_t DeleteExpiredSessions(std::int64_t now) = 0;

  virtual std::optional<api::AccountInfo> Account(PlayerKey player) = 0;
  virtual std::optional<PlayerKey> FindPlayer(std::string_view player_id) = 0;
  virtual api::AccountInfo SetDisplayName(PlayerKey player, std::string_view name) = 0;
  virtual api::AccountInfo SetAvatarUrl(PlayerKey player, std::string_view url) = 0;

  // Keys of one player; all keys when `keys` is empty; public keys only unless include_private.
  virtual api::PlayerData ReadPlayerData(PlayerKey player, const std::vector<std::string>& keys,
                                         bool include_private) = 0;
  // Writes every pair in one transaction; refused whole when the player would hold more than
  // max_keys keys.
  virtual WriteOutcome WritePlayerData(PlayerKey player,
                                       const std::map<std::string, std::string>& data,
                                       api::Permission permission, std::int64_t now,
                                       std::size_t max_keys) = 0;

  virtual api::TitleData ReadTitleData(const std::vector<std::string>& keys) = 0;
  virtual void SetTitleData(std::string_view key, std::string_view value, std::int64_t now) = 0;
  virtual bool DeleteTitleData(std::string_view key) = 0;
  // Newest first.
  virtual std::vector<api::NewsItem> ReadNews(std::size_t count) = 0;
  // Adds the item, or replaces the one with the same id.
  virtual void PutNews(const api::NewsItem& item) = 0;
  virtual bool DeleteNews(std::string_view id) = 0;

  virtual api::Balances ReadBalances(PlayerKey player) = 0;
  // One ledger row per applied change; a key used before is a replay or a conflict.
  virtual CurrencyResult ChangeCurrency(const CurrencyChange& change) = 0;

  virtual void AppendEvent(const Event& event) = 0;
  // The player was seen now (its friends see it online for a while).
  virtual void TouchPlayer(PlayerKey player, std::int64_t now) = 0;

  // Joins the value to the player's on that board; returns the value stored now.
  virtual std::int64_t UpdateStatistic(const StatisticUpdate& update) = 0;
  // The first `count` entries of a board, best first.
  virtual std::vector<BoardEntry> TopOfBoard(std::string_view statistic, std::int64_t version,
                                             std::int64_t count) = 0;
  // Up to `count` entries in board order with the player's own among them, as central as the
  // board allows; empty when the player has no value on the board.
  virtual std::vector<BoardEntry> AroundPlayer(std::string_view statistic, std::int64_t version,
                                               PlayerKey player, std::int64_t count) = 0;
  // Recounts a board's buckets from its values (after a bulk load); returns the board's size.
  virtual std::int64_t RebuildBoardBuckets(std::string_view statistic, std::int64_t version) = 0;

  // The player's friend code, given one from `new_code` the first time it is asked for
  // (drawing again while a drawn code belongs to someone else).
  virtual std::string FriendCode(PlayerKey player,
                                 const std::function<std::string()>& new_code) = 0;
  // Makes the owner of `code` and the player friends of each other.
  virtual AddFriendOutcome AddFriendByCode(PlayerKey player, std::string_view code,
                                           std::int64_t now, std::int64_t max_friends) = 0;
  // In the order they were added.
  virtual std::vector<FriendEntry> Friends(PlayerKey player) = 0;
};

}  // namespace backend::storage

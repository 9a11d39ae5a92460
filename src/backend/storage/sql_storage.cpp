/*
 * Turns calls about accounts, sessions, player data, title data, news, currency and events into
 * prepared statements on a pooled connection. Each call takes a connection, runs its statements
 * with bound parameters, and lets row callbacks copy the columns into the value it returns.
 * Columns are read by position, so the readers here and the select lists of the statements must
 * change together. Work that must hold together, such as a first login or a currency change, runs
 * inside InTransaction, where a thrown exception undoes it. Helpers that take a Connection run on
 * the caller's one, and so inside the caller's transaction.
 */
#include "backend/storage/sql_storage.h"

#include "backend/api/routes.h"

namespace backend::storage {

namespace {

// Expects the columns as player id, custom id, display name, avatar URL and creation time, in that
// order.
api::AccountInfo AccountFromRow(const Row& row) {
  api::AccountInfo account;
  account.player_id = row.Text(0);
  account.custom_id = row.Text(1);
  account.display_name = row.Text(2);
  account.avatar_url = row.Text(3);
  account.created_at = row.Int(4);
  return account;
}

// Rows of (key, value, is_public, updated_at).
RowCallback CollectData(api::PlayerData& data) {
  // The callback keeps a reference to the caller's map, so the map has to outlive the statement
  // run. Assigning by key adds to what is already there, which lets several single-key reads fill
  // one map.
  return [&data](const Row& row) {
    data[row.Text(0)] = api::DataRecord{
        row.Text(1), row.Int(2) == 1 ? api::Permission::kPublic : api::Permission::kPrivate,
        row.Int(3)};
  };
}

// Rows of (key, value) or (currency, balance).
RowCallback CollectTitleData(api::TitleData& data) {
  return [&data](const Row& row) { data[row.Text(0)] = row.Text(1); };
}
RowCallback CollectBalances(api::Balances& balances) {
  return [&balances](const Row& row) { balances[row.Text(0)] = row.Int(1); };
}

// A row of kFindPlayerByCustomId.
void ReadPlayerRow(const Row& row, LoginResult& result) {
  // Column 0 is the numeric key that other tables refer to, column 1 the text id given to clients.
  // The custom id is not among the columns; both login paths fill it in from the request.
  result.player = row.Int(0);
  result.account.player_id = row.Text(1);
  result.account.display_name = row.Text(2);
  result.account.avatar_url = row.Text(3);
  result.account.created_at = row.Int(4);
}

// Empty when the player has no row. Taking the connection lets UpdateAccount read its own
// uncommitted change.
std::optional<api::AccountInfo> ReadAccount(Connection& connection, PlayerKey player) {
  std::optional<api::AccountInfo> account;
  Run(connection, Query::kAccount, {player},
      [&](const Row& row) { account = AccountFromRow(row); });
  return account;
}

}  // namespace

SqlStorage::SqlStorage(std::string engine, std::unique_ptr<ConnectionPool> pool,
                       std::chrono::milliseconds board_cache_lifetime)
    : engine_(std::move(engine)), pool_(std::move(pool)), bucket_counts_(board_cache_lifetime) {}

// Acquiring sits inside the try, so a StorageError from the pool also counts as unhealthy instead
// of reaching the caller. The ping has to yield exactly one row.
bool SqlStorage::Healthy() {
  try {
    auto connection = pool_->Acquire();
    return Run(*connection, Query::kPing, {}) == 1;
  } catch (const StorageError&) {
    return false;
  }
}

std::int64_t SqlStorage::ClockMilliseconds() {
  auto connection = pool_->Acquire();
  return connection->ClockMilliseconds();
}

// Gives nothing only when the custom id is unknown and the request does not ask for an account.
// Otherwise a session is stored and the result carries the account, balances, player data and
// title data.
std::optional<LoginResult> SqlStorage::Login(const LoginRequest& request) {
  auto connection = pool_->Acquire();
  // Over a network most logins are a returning player's: tried first as one batch.
  if (connection->BatchesSaveRoundTrips()) {
    // An empty answer means the player is unknown, not that the login failed; the transaction
    // below then decides whether to create the account.
    if (auto returning = ReturningLogin(*connection, request)) return returning;
  }
  // Statement by statement: the player found, or the account made when asked.
  return InTransaction(*connection, [&]() -> std::optional<LoginResult> {
    LoginResult result;
    bool found = false;
    // A lambda because the lookup may run twice: once at the start, and again after an insert that
    // lost a race.
    const auto find = [&] {
      Run(*connection, Query::kFindPlayerByCustomId, {request.custom_id}, [&](const Row& row) {
        found = true;
        ReadPlayerRow(row, result);
      });
    };
    find();
    result.account.custom_id = request.custom_id;
    bool inserted = false;
    if (!found) {
      // Nothing has been written yet, so leaving here changes no data.
      if (!request.create_account) return std::nullopt;
      // The insert reports a row only when it made the player. No row means the custom id is
      // already taken, and inserted stays false.
      Run(*connection, Query::kInsertPlayer,
          {request.custom_id, request.new_player_id, request.now}, [&](const Row& row) {
            result.player = row.Int(0);
            inserted = true;
          });
      // A first login of the same device on another node made the account meanwhile (the
      // insert waited for it to commit): this login finds it like any returning one.
      if (!inserted) find();
      if (!inserted && !found) {
        throw StorageError("the account of a racing first login is not to be found");
      }
    }
    // Keyed on inserted, not on found: a login that lost the race must take the other branch, or
    // it would grant the starting coins a second time.
    if (inserted) {
      result.new_account = true;
      result.account.player_id = request.new_player_id;
      result.account.created_at = request.now;
      const std::string_view coins = api::kCoinsCurrency;
      Run(*connection, Query::kInsertBalance, {result.player, coins, request.starting_coins});
      // With 0 starting coins the balance row still exists, but the ledger gets no entry for a
      // change of nothing.
      if (request.starting_coins > 0) {
        Run(*connection, Query::kInsertStartingLedger,
            {result.player, coins, request.starting_coins, std::string_view("starting-balance"),
             request.now});
      }
      // Just written in this transaction: no need to read it back.
      result.currencies.emplace(coins, request.starting_coins);
    } else {
      Run(*connection, Query::kAllPlayerData, {result.player}, CollectData(result.player_data));
      Run(*connection, Query::kBalances, {result.player}, CollectBalances(result.currencies));
    }
    // Comes after both branches because the session row needs result.player, which a new account
    // only has once its insert has returned the key.
    Run(*connection, Query::kInsertSession,
        {request.ticket_hash, result.player, request.now, request.ticket_expires_at});
    Run(*connection, Query::kAllTitleData, {}, CollectTitleData(result.title_data));
    return result;
  });
}

std::optional<LoginResult> SqlStorage::ReturningLogin(Connection& connection,
                                                      const LoginRequest& request) {
  LoginResult result;
  bool found = false;
  const std::string_view custom_id = request.custom_id;
  // Every statement finds the player by its custom id, so none waits for another's answer.
  const BatchStatement batch[] = {
      {Query::kFindPlayerByCustomId,
       {custom_id},
       [&](const Row& row) {
         found = true;
         ReadPlayerRow(row, result);
       }},
      {Query::kAllPlayerDataByCustomId, {custom_id}, CollectData(result.player_data)},
      {Query::kBalancesByCustomId, {custom_id}, CollectBalances(result.currencies)},
      {Query::kInsertSessionByCustomId,
       {request.ticket_hash, custom_id, request.now, request.ticket_expires_at}},
      {Query::kAllTitleData, {}, CollectTitleData(result.title_data)},
  };
  // The callbacks write into the locals above through references, so found and result can be read
  // only after this call returns.
  connection.RunBatchInTransaction(batch);
  if (!found) return std::nullopt;
  result.account.custom_id = request.custom_id;
  return result;
}

std::optional<Session> SqlStorage::FindSession(std::string_view ticket_hash) {
  auto connection = pool_->Acquire();
  std::optional<Session> session;
  Run(*connection, Query::kFindSession, {ticket_hash}, [&](const Row& row) {
    session = Session{row.Int(0), row.Text(1), row.Int(2), row.Int(3)};
  });
  return session;
}

void SqlStorage::DeleteSession(std::string_view ticket_hash) {
  auto connection = pool_->Acquire();
  Run(*connection, Query::kDeleteSession, {ticket_hash});
}

// Returns the number of sessions removed, since Run reports affected rows for a statement without
// result columns.
std::int64_t SqlStorage::DeleteExpiredSessions(std::int64_t now) {
  auto connection = pool_->Acquire();
  return Run(*connection, Query::kDeleteExpiredSessions, {now});
}

// True for the one caller whose insert of this job and period took effect; a later claim of the
// same pair affects no row and gets false.
bool SqlStorage::ClaimJobRun(const JobClaim& claim) {
  auto connection = pool_->Acquire();
  return InTransaction(*connection, [&] {
    const std::string_view job = claim.job;
    const auto claimed = Run(*connection, Query::kClaimJobRun,
                             {job, claim.period, std::string_view(claim.node), claim.now});
    // Only the winner clears old claims, in the same transaction, so the clean-up happens once per
    // claimed run.
    if (claimed > 0) Run(*connection, Query::kForgetJobRuns, {job, claim.forget_before});
    return claimed > 0;
  });
}

std::optional<api::AccountInfo> SqlStorage::Account(PlayerKey player) {
  auto connection = pool_->Acquire();
  return ReadAccount(*connection, player);
}

std::optional<PlayerKey> SqlStorage::FindPlayer(std::string_view player_id) {
  auto connection = pool_->Acquire();
  std::optional<PlayerKey> player;
  Run(*connection, Query::kFindPlayer, {player_id}, [&](const Row& row) { player = row.Int(0); });
  return player;
}

// The query passed in must take the player as $1 and the new text as $2.
api::AccountInfo SqlStorage::UpdateAccount(Query query, PlayerKey player, std::string_view text) {
  auto connection = pool_->Acquire();
  return InTransaction(*connection, [&] {
    Run(*connection, query, {player, text});
    auto account = ReadAccount(*connection, player);
    // The update's row count is not checked; a missing player shows up here instead, and the throw
    // ends the transaction.
    if (!account) throw StorageError("the session's player has no account");
    return *account;
  });
}

api::AccountInfo SqlStorage::SetDisplayName(PlayerKey player, std::string_view name) {
  return UpdateAccount(Query::kSetDisplayName, player, name);
}

api::AccountInfo SqlStorage::SetAvatarUrl(PlayerKey player, std::string_view url) {
  return UpdateAccount(Query::kSetAvatarUrl, player, url);
}

// An empty key list means all keys. Without include_private, the public variants of the statements
// do the filtering, so private records never reach this code.
api::PlayerData SqlStorage::ReadPlayerData(PlayerKey player, const std::vector<std::string>& keys,
                                           bool include_private) {
  auto connection = pool_->Acquire();
  api::PlayerData data;
  if (keys.empty()) {
    Run(*connection, include_private ? Query::kAllPlayerData : Query::kPublicPlayerData, {player},
        CollectData(data));
    return data;
  }
  const auto query = include_private ? Query::kPlayerDataKey : Query::kPublicPlayerDataKey;
  // A key with no visible record is simply absent from the result, and a repeated key just
  // overwrites its own entry.
  for (const auto& key : keys) Run(*connection, query, {player, key}, CollectData(data));
  return data;
}

// All or nothing: either every pair is written or, past the key limit, none is.
WriteOutcome SqlStorage::WritePlayerData(PlayerKey player,
                                         const std::map<std::string, std::string>& data,
                                         api::Permission permission, std::int64_t now,
                                         std::size_t max_keys) {
  auto connection = pool_->Acquire();
  // Stored as 1 or 0, matching CollectData, which reads 1 as public and anything else as private.
  const std::int64_t is_public = permission == api::Permission::kPublic ? 1 : 0;
  return InTransaction(*connection, [&] {
    std::int64_t held = 0;
    Run(*connection, Query::kCountPlayerData, {player}, [&](const Row& row) { held = row.Int(0); });
    std::int64_t added = 0;
    // A cheap first test that treats every key as new. Only if that would pass the limit are the
    // really new keys counted. With max_keys 10, 8 held and 3 sent, 11 > 10 triggers the count; if
    // just 1 is new, 8 + 1 = 9 fits and the write goes ahead.
    if (held + static_cast<std::int64_t>(data.size()) > static_cast<std::int64_t>(max_keys)) {
      for (const auto& [key, value] : data) {
        Run(*connection, Query::kCountNewPlayerDataKey, {player, key},
            [&](const Row& row) { added += row.Int(0); });
      }
      if (held + added > static_cast<std::int64_t>(max_keys)) return WriteOutcome::kTooManyKeys;
    }
    for (const auto& [key, value] : data) {
      Run(*connection, Query::kUpsertPlayerData, {player, key, value, is_public, now});
    }
    return WriteOutcome::kWritten;
  });
}

api::TitleData SqlStorage::ReadTitleData(const std::vector<std::string>& keys) {
  auto connection = pool_->Acquire();
  api::TitleData data;
  if (keys.empty()) {
    Run(*connection, Query::kAllTitleData, {}, CollectTitleData(data));
  } else {
    for (const auto& key : keys) {
      Run(*connection, Query::kTitleDataKey, {key}, CollectTitleData(data));
    }
  }
  return data;
}

void SqlStorage::SetTitleData(std::string_view key, std::string_view value, std::int64_t now) {
  auto connection = pool_->Acquire();
  Run(*connection, Query::kUpsertTitleData, {key, value, now});
}

// False when there was no such key to delete.
bool SqlStorage::DeleteTitleData(std::string_view key) {
  auto connection = pool_->Acquire();
  return Run(*connection, Query::kDeleteTitleData, {key}) > 0;
}

std::vector<api::NewsItem> SqlStorage::ReadNews(std::size_t count) {
  auto connection = pool_->Acquire();
  std::vector<api::NewsItem> news;
  Run(*connection, Query::kNews, {static_cast<std::int64_t>(count)}, [&](const Row& row) {
    news.push_back(api::NewsItem{row.Text(0), row.Text(1), row.Text(2), row.Int(3)});
  });
  return news;
}

void SqlStorage::PutNews(const api::NewsItem& item) {
  auto connection = pool_->Acquire();
  Run(*connection, Query::kUpsertNews, {item.id, item.title, item.body, item.published_at});
}

bool SqlStorage::DeleteNews(std::string_view id) {
  auto connection = pool_->Acquire();
  return Run(*connection, Query::kDeleteNews, {id}) > 0;
}

api::Balances SqlStorage::ReadBalances(PlayerKey player) {
  auto connection = pool_->Acquire();
  api::Balances balances;
  Run(*connection, Query::kBalances, {player}, CollectBalances(balances));
  return balances;
}

// Applies a change at most once per player and idempotency key. The result is applied, replayed, a
// key conflict, or a refusal with the current balance.
CurrencyResult SqlStorage::ChangeCurrency(const CurrencyChange& change) {
  using Status = CurrencyResult::Status;
  // Thrown to roll back the ledger row of a change the balance refused.
  struct Refused {};
  auto connection = pool_->Acquire();
  try {
    // The ledger row goes in first: a key used before shows up here, before any balance moves.
    return InTransaction(*connection, [&] {
      std::optional<std::int64_t> ledger_row;
      Run(*connection, Query::kInsertLedger,
          {change.player, change.currency, change.change, change.idempotency_key, change.now},
          [&](const Row& row) { ledger_row = row.Int(0); });
      if (!ledger_row) {
        // Starts as a conflict, so a ledger row that cannot be found is never reported as a
        // successful replay.
        CurrencyResult earlier{Status::kKeyConflict, 0};
        Run(*connection, Query::kLedgerByKey, {change.player, change.idempotency_key},
            [&](const Row& row) {
              // A replay must repeat both currency and amount. Resending +50 coins under its old
              // key returns the balance recorded then, while +60 under that key is a conflict.
              const bool same = row.Text(0) == change.currency && row.Int(1) == change.change;
              earlier = CurrencyResult{same ? Status::kReplayed : Status::kKeyConflict, row.Int(2)};
            });
        return earlier;
      }
      std::optional<std::int64_t> balance;
      Run(*connection, Query::kApplyChange,
          {change.player, change.currency, change.change, change.max_balance},
          [&](const Row& row) { balance = row.Int(0); });
      // kApplyChange yields no row when the new balance would break its bounds. An ordinary return
      // would commit the ledger row and use up the key, so a later retry would look like a replay.
      if (!balance) throw Refused{};
      // The resulting balance is known only now; storing it in the ledger row is what lets a
      // replay answer with it.
      Run(*connection, Query::kSetLedgerBalance, {*ledger_row, *balance});
      return CurrencyResult{Status::kApplied, *balance};
    });
  } catch (const Refused&) {
  }
  // Reached only after a refusal, once the transaction has been undone. The balance stays 0 if the
  // player has no row for this currency.
  std::int64_t balance = 0;
  Run(*connection, Query::kBalance, {change.player, change.currency},
      [&](const Row& row) { balance = row.Int(0); });
  // The sign tells which bound was hit: taking 50 from a balance of 30 is insufficient funds,
  // while a refused addition ran into max_balance.
  return CurrencyResult{change.change < 0 ? Status::kInsufficientFunds : Status::kBalanceLimit,
                        balance};
}

void SqlStorage::AppendEvent(const Event& event) {
  auto connection = pool_->Acquire();
  // A missing client time is stored as null, which keeps it distinct from a reported time of 0.
  const Param client_time = event.client_time ? Param(*event.client_time) : Param(std::nullptr_t{});
  Run(*connection, Query::kInsertEvent,
      {event.player, event.name, event.body, client_time, event.now});
}

void SqlStorage::TouchPlayer(PlayerKey player, std::int64_t now) {
  auto connection = pool_->Acquire();
  Run(*connection, Query::kTouchPlayer, {player, now});
}

}  // namespace backend::storage

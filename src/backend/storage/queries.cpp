#include "backend/storage/queries.h"

#include <cstdint>
#include <string>

namespace backend::storage {

// The rows of one board with each entry's account: player_id, display_name, avatar_url, value
// and the player's row number. A macro, so the statements below are single literals.
#define BOARD_ROWS                                                                             \
  "SELECT p.player_id, p.display_name, p.avatar_url, s.value, s.player FROM statistic_values " \
  "s JOIN players p ON p.id = s.player WHERE s.statistic = $1 AND s.version = $2 "

namespace {

// The first value of the bucket of the column `value`, or (`next`) the first value above it
// (StatisticBucket and StatisticBucketStart in statistic_buckets.h, whose rule this is): the
// value itself below 256, then multiples of the bucket's width, 1/128 of its power of two.
std::string BucketBoundSql(const std::string& value, bool next) {
  std::string sql = "CASE WHEN " + value + " < 256 THEN " + value + (next ? " + 1" : "");
  // Values stop at the statistic limit, far below the last power written out.
  for (int shift = 1; shift <= 54; ++shift) {
    const auto s = std::to_string(shift);
    sql += " WHEN " + value + " < " + std::to_string(std::int64_t{256} << shift) + " THEN ((" +
           value + " >> " + s + ")" + (next ? " + 1" : "") + ") << " + s;
  }
  return sql + (next ? " ELSE 9223372036854775807 END" : " ELSE " + value + " END");
}

// kAroundOnBoard: statistic, version, player, count. The player's row and up to `count` rows on
// either side of it, in board order, with the account of each; beside every row the same
// counts for the highest value among them, from the nearer end of its bucket: the players above
// it in the bucket (nothing when the lower end is nearer) or the players below it in the bucket
// (nothing when the upper end is nearer), and the players holding it. The bucket's own count
// and those of the buckets above come from kBoardBuckets.
const std::string& AroundOnBoardText() {
  static const std::string text =
      "WITH own AS (SELECT value FROM statistic_values "
      "WHERE statistic = $1 AND version = $2 AND player = $3), "
      "near AS (SELECT * FROM (" BOARD_ROWS
      "AND (s.value, s.player) > ((SELECT value FROM own), $3) "
      "ORDER BY s.value ASC, s.player ASC LIMIT $4) AS above "
      "UNION ALL SELECT p.player_id, p.display_name, p.avatar_url, own.value, p.id "
      "FROM own JOIN players p ON p.id = $3 "
      "UNION ALL SELECT * FROM (" BOARD_ROWS
      "AND (s.value, s.player) < ((SELECT value FROM own), $3) "
      "ORDER BY s.value DESC, s.player DESC LIMIT $4) AS below), "
      "highest AS (SELECT value, " +
      BucketBoundSql("value", false) + " AS bucket_start, " + BucketBoundSql("value", true) +
      " AS next_bucket FROM (SELECT MAX(value) AS value FROM near) AS top), "
      "nearer AS (SELECT value - bucket_start < next_bucket - value AS low FROM highest) "
      "SELECT n.player_id, n.display_name, n.avatar_url, n.value, n.player, "
      "CASE WHEN (SELECT low FROM nearer) THEN NULL ELSE "
      "(SELECT COUNT(*) FROM statistic_values WHERE statistic = $1 AND version = $2 "
      "AND value > (SELECT value FROM highest) AND value < (SELECT next_bucket FROM highest)) END, "
      "CASE WHEN (SELECT low FROM nearer) THEN "
      "(SELECT COUNT(*) FROM statistic_values WHERE statistic = $1 AND version = $2 "
      "AND value >= (SELECT bucket_start FROM highest) AND value < (SELECT value FROM highest)) "
      "ELSE NULL END, "
      "(SELECT COUNT(*) FROM statistic_values WHERE statistic = $1 AND version = $2 "
      "AND value = (SELECT value FROM highest)) "
      "FROM near n ORDER BY n.value DESC, n.player DESC";
  return text;
}

}  // namespace

const std::array<const char*, kQueryCount>& QueryTexts() {
  static const std::array<const char*, kQueryCount> texts = {
      // kPing
      "SELECT 1",
      // kSchemaVersion
      "SELECT MAX(version) FROM schema_migrations",
      // kRecordMigration: version, name, applied_at
      "INSERT INTO schema_migrations (version, name, applied_at) VALUES ($1, $2, $3)",
      // kFindPlayerByCustomId
      "SELECT id, player_id, display_name, avatar_url, created_at FROM players "
      "WHERE custom_id = $1",
      // kInsertPlayer: custom_id, player_id, created_at. Nothing comes back when a concurrent
      // login made the account of this custom_id first.
      "INSERT INTO players (custom_id, player_id, display_name, avatar_url, created_at) "
      "VALUES ($1, $2, '', '', $3) ON CONFLICT (custom_id) DO NOTHING RETURNING id",
      // kInsertBalance: player, currency, balance
      "INSERT INTO currency_balances (player, currency, balance) VALUES ($1, $2, $3)",
      // kInsertSession: ticket_hash, player, created_at, expires_at
      "INSERT INTO sessions (ticket_hash, player, created_at, expires_at) VALUES ($1, $2, $3, $4)",
      // kInsertSessionByCustomId: ticket_hash, custom_id, created_at, expires_at; nothing when
      // no player has the custom id
      "INSERT INTO sessions (ticket_hash, player, created_at, expires_at) "
      "SELECT $1, id, $3, $4 FROM players WHERE custom_id = $2",
      // kFindSession
      "SELECT s.player, p.player_id, s.expires_at, p.last_seen_at FROM sessions s "
      "JOIN players p ON p.id = s.player WHERE s.ticket_hash = $1",
      // kDeleteSession: ticket_hash
      "DELETE FROM sessions WHERE ticket_hash = $1",
      // kDeleteExpiredSessions
      "DELETE FROM sessions WHERE expires_at <= $1",
      // kAccount
      "SELECT player_id, custom_id, display_name, avatar_url, created_at FROM players "
      "WHERE id = $1",
      // kFindPlayer
      "SELECT id FROM players WHERE player_id = $1",
      // kSetDisplayName
      "UPDATE players SET display_name = $2 WHERE id = $1",
      // kSetAvatarUrl
      "UPDATE players SET avatar_url = $2 WHERE id = $1",
      // kAllPlayerData
      "SELECT key, value, is_public, updated_at FROM player_data WHERE player = $1",
      // kAllPlayerDataByCustomId
      "SELECT key, value, is_public, updated_at FROM player_data "
      "WHERE player = (SELECT id FROM players WHERE custom_id = $1)",
      // kPublicPlayerData
      "SELECT key, value, is_public, updated_at FROM player_data "
      "WHERE player = $1 AND is_public = 1",
      // kPlayerDataKey
      "SELECT key, value, is_public, updated_at FROM player_data WHERE player = $1 AND key = $2",
      // kPublicPlayerDataKey
      "SELECT key, value, is_public, updated_at FROM player_data "
      "WHERE player = $1 AND key = $2 AND is_public = 1",
      // kCountPlayerData
      "SELECT COUNT(*) FROM player_data WHERE player = $1",
      // kCountNewPlayerDataKey: 1 when the player does not hold the key yet
      "SELECT CASE WHEN EXISTS (SELECT 1 FROM player_data WHERE player = $1 AND key = $2) "
      "THEN 0 ELSE 1 END",
      // kUpsertPlayerData: player, key, value, is_public, updated_at
      "INSERT INTO player_data (player, key, value, is_public, updated_at) "
      "VALUES ($1, $2, $3, $4, $5) ON CONFLICT (player, key) DO UPDATE SET "
      "value = excluded.value, is_public = excluded.is_public, updated_at = excluded.updated_at",
      // kAllTitleData
      "SELECT key, value FROM title_data",
      // kTitleDataKey
      "SELECT key, value FROM title_data WHERE key = $1",
      // kUpsertTitleData: key, value, updated_at
      "INSERT INTO title_data (key, value, updated_at) VALUES ($1, $2, $3) "
      "ON CONFLICT (key) DO UPDATE SET value = excluded.value, updated_at = excluded.updated_at",
      // kDeleteTitleData
      "DELETE FROM title_data WHERE key = $1",
      // kNews: newest first, then the latest added
      "SELECT news_id, title, body, published_at FROM title_news "
      "ORDER BY published_at DESC, id DESC LIMIT $1",
      // kUpsertNews: news_id, title, body, published_at
      "INSERT INTO title_news (news_id, title, body, published_at) VALUES ($1, $2, $3, $4) "
      "ON CONFLICT (news_id) DO UPDATE SET title = excluded.title, body = excluded.body, "
      "published_at = excluded.published_at",
      // kDeleteNews
      "DELETE FROM title_news WHERE news_id = $1",
      // kBalances
      "SELECT currency, balance FROM currency_balances WHERE player = $1",
      // kBalancesByCustomId
      "SELECT currency, balance FROM currency_balances "
      "WHERE player = (SELECT id FROM players WHERE custom_id = $1)",
      // kInsertLedger: player, currency, change, idempotency_key, created_at. Nothing comes
      // back when the key was used; a concurrent twin waits for the first to commit.
      "INSERT INTO currency_ledger (player, currency, change, balance_after, idempotency_key, "
      "created_at) VALUES ($1, $2, $3, 0, $4, $5) "
      "ON CONFLICT (player, idempotency_key) DO NOTHING RETURNING id",
      // kInsertStartingLedger: player, currency, amount, idempotency_key, created_at. A new
      // account's first row, whose balance after is the amount itself.
      "INSERT INTO currency_ledger (player, currency, change, balance_after, idempotency_key, "
      "created_at) VALUES ($1, $2, $3, $3, $4, $5)",
      // kLedgerByKey
      "SELECT currency, change, balance_after FROM currency_ledger "
      "WHERE player = $1 AND idempotency_key = $2",
      // kApplyChange: player, currency, change, max_balance. Checked and applied in one
      // statement, so concurrent changes on other nodes cannot both pass the check.
      "UPDATE currency_balances SET balance = balance + $3 "
      "WHERE player = $1 AND currency = $2 AND balance + $3 >= 0 AND balance + $3 <= $4 "
      "RETURNING balance",
      // kBalance
      "SELECT balance FROM currency_balances WHERE player = $1 AND currency = $2",
      // kSetLedgerBalance
      "UPDATE currency_ledger SET balance_after = $2 WHERE id = $1",
      // kInsertEvent: player, name, body, client_time, created_at
      "INSERT INTO events (player, name, body, client_time, created_at) "
      "VALUES ($1, $2, $3, $4, $5)",
      // kTouchPlayer: player, now
      "UPDATE players SET last_seen_at = $2 WHERE id = $1",
      // kLockStatistic: statistic, version, player. Takes the row's lock (PostgreSQL), so two
      // submissions of one player are applied one after the other.
      "UPDATE statistic_values SET updated_at = updated_at "
      "WHERE statistic = $1 AND version = $2 AND player = $3 RETURNING value",
      // kInsertStatistic: statistic, version, player, value, updated_at
      "INSERT INTO statistic_values (statistic, version, player, value, updated_at) "
      "VALUES ($1, $2, $3, $4, $5) ON CONFLICT DO NOTHING RETURNING value",
      // kSetStatistic: statistic, version, player, value, updated_at
      "UPDATE statistic_values SET value = $4, updated_at = $5 "
      "WHERE statistic = $1 AND version = $2 AND player = $3",
      // kAddToBucket: statistic, version, bucket, players (> 0)
      "INSERT INTO statistic_buckets (statistic, version, bucket, players) VALUES ($1, $2, $3, $4) "
      "ON CONFLICT (statistic, version, bucket) DO UPDATE SET "
      "players = statistic_buckets.players + excluded.players",
      // kRemoveFromBucket: statistic, version, bucket
      "UPDATE statistic_buckets SET players = players - 1 "
      "WHERE statistic = $1 AND version = $2 AND bucket = $3",
      // kTopOfBoard: statistic, version, count. Board order: value, then player, descending.
      BOARD_ROWS "ORDER BY s.value DESC, s.player DESC LIMIT $3",
      // kAroundOnBoard
      AroundOnBoardText().c_str(),
      // kBoardBuckets: statistic, version
      "SELECT bucket, players FROM statistic_buckets WHERE statistic = $1 AND version = $2",
      // kBoardValues: statistic, version
      "SELECT value FROM statistic_values WHERE statistic = $1 AND version = $2",
      // kDeleteBuckets: statistic, version
      "DELETE FROM statistic_buckets WHERE statistic = $1 AND version = $2",
      // kFriendCodeOf: player
      "SELECT code FROM friend_codes WHERE player = $1",
      // kInsertFriendCode: code, player. Nothing comes back when either is taken.
      "INSERT INTO friend_codes (code, player) VALUES ($1, $2) ON CONFLICT DO NOTHING "
      "RETURNING code",
      // kPlayerByFriendCode: code
      "SELECT player FROM friend_codes WHERE code = $1",
      // kInsertFriendship: player, friend, created_at; nothing changes when it exists
      "INSERT INTO friendships (player, friend, created_at) VALUES ($1, $2, $3) "
      "ON CONFLICT DO NOTHING",
      // kCountFriends: player
      "SELECT COUNT(*) FROM friendships WHERE player = $1",
      // kFriends: player; in the order they were added
      "SELECT p.player_id, p.display_name, p.avatar_url, p.last_seen_at FROM friendships f "
      "JOIN players p ON p.id = f.friend WHERE f.player = $1 ORDER BY f.created_at, f.friend",
      // kFriendEntry: player
      "SELECT player_id, display_name, avatar_url, last_seen_at FROM players WHERE id = $1",
      // kClaimJobRun: job, period, node, claimed_at. Nothing comes back when the period's run
      // was claimed before (by any process).
      "INSERT INTO job_runs (job, period, node, claimed_at) VALUES ($1, $2, $3, $4) "
      "ON CONFLICT DO NOTHING RETURNING period",
      // kForgetJobRuns: job, period; the runs before it
      "DELETE FROM job_runs WHERE job = $1 AND period < $2",
  };
  return texts;
}

#undef BOARD_ROWS

}  // namespace backend::storage

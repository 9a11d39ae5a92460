#include "backend/storage/queries.h"

namespace backend::storage {

// The rows of one board with each entry's account: player_id, display_name, avatar_url, value
// and the player's row number. A macro, so the statements below are single literals.
#define BOARD_ROWS                                                                             \
  "SELECT p.player_id, p.display_name, p.avatar_url, s.value, s.player FROM statistic_values " \
  "s JOIN players p ON p.id = s.player WHERE s.statistic = $1 AND s.version = $2 "

// The smallest value of bucket `b` (StatisticBucketStart in statistic_buckets.h, whose
// constants these are): exact below 256, then 128 buckets per power of two.
#define BUCKET_START(b)                                  \
  "(CASE WHEN " b " < 256 THEN " b " ELSE (" b " - ((" b \
  " - 128) / 128) * 128) << "                            \
  "CAST((" b " - 128) / 128 AS INTEGER) END)"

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
      // kInsertPlayer: custom_id, player_id, created_at
      "INSERT INTO players (custom_id, player_id, display_name, avatar_url, created_at) "
      "VALUES ($1, $2, '', '', $3) RETURNING id",
      // kInsertBalance: player, currency, balance
      "INSERT INTO currency_balances (player, currency, balance) VALUES ($1, $2, $3)",
      // kInsertSession: ticket_hash, player, created_at, expires_at
      "INSERT INTO sessions (ticket_hash, player, created_at, expires_at) VALUES ($1, $2, $3, $4)",
      // kFindSession
      "SELECT s.player, p.player_id, s.expires_at, p.last_seen_at FROM sessions s "
      "JOIN players p ON p.id = s.player WHERE s.ticket_hash = $1",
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
      // kAroundOnBoard: statistic, version, player, count. The player's row and up to `count`
      // rows on either side of it, in board order, with the account of each; beside every row
      // the same two counts for the highest value among them: how many players hold a greater
      // value (the buckets above its own, plus a count inside its own) and how many hold it.
      // Its own bucket is the highest whose start is not above it; a board's buckets are
      // counted with every value on it, so that bucket's row is there.
      "WITH own AS (SELECT value FROM statistic_values "
      "WHERE statistic = $1 AND version = $2 AND player = $3), "
      "near AS (SELECT value, player FROM (SELECT s.value, s.player FROM statistic_values s, own "
      "WHERE s.statistic = $1 AND s.version = $2 AND (s.value, s.player) > (own.value, $3) "
      "ORDER BY s.value ASC, s.player ASC LIMIT $4) AS above "
      "UNION ALL SELECT own.value, $3 FROM own "
      "UNION ALL SELECT value, player FROM (SELECT s.value, s.player FROM statistic_values s, own "
      "WHERE s.statistic = $1 AND s.version = $2 AND (s.value, s.player) < (own.value, $3) "
      "ORDER BY s.value DESC, s.player DESC LIMIT $4) AS below), "
      "highest AS (SELECT MAX(value) AS value FROM near), "
      "home AS (SELECT b.bucket FROM statistic_buckets b, highest "
      "WHERE b.statistic = $1 AND b.version = $2 AND " BUCKET_START("b.bucket") " <= highest.value "
      "ORDER BY b.bucket DESC LIMIT 1), "
      "counts AS (SELECT "
      "(SELECT COALESCE(SUM(b.players), 0) FROM statistic_buckets b, home "
      "WHERE b.statistic = $1 AND b.version = $2 AND b.bucket > home.bucket) + "
      "(SELECT COUNT(*) FROM statistic_values s, highest, home "
      "WHERE s.statistic = $1 AND s.version = $2 AND s.value > highest.value "
      "AND s.value < " BUCKET_START("(home.bucket + 1)") ") AS above, "
      "(SELECT COUNT(*) FROM statistic_values s, highest "
      "WHERE s.statistic = $1 AND s.version = $2 AND s.value = highest.value) AS holding) "
      "SELECT p.player_id, p.display_name, p.avatar_url, n.value, n.player, c.above, c.holding "
      "FROM near n JOIN players p ON p.id = n.player CROSS JOIN counts c "
      "ORDER BY n.value DESC, n.player DESC",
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
  };
  return texts;
}

#undef BOARD_ROWS
#undef BUCKET_START

}  // namespace backend::storage

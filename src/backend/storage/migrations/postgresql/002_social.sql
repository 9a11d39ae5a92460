-- Leaderboard statistics, friend codes and friendships, and when a player was last seen (the
-- friends list's online marker).

ALTER TABLE players ADD COLUMN last_seen_at BIGINT NOT NULL DEFAULT 0;

-- One value per player, statistic and board version (a week's number for a weekly statistic,
-- 0 for one that never resets). Board order is value, then player, both descending.
CREATE TABLE statistic_values (
  statistic TEXT NOT NULL,
  version BIGINT NOT NULL,
  player BIGINT NOT NULL REFERENCES players (id),
  value BIGINT NOT NULL CHECK (value >= 0),
  updated_at BIGINT NOT NULL,
  PRIMARY KEY (statistic, version, player)
);
CREATE INDEX statistic_values_by_rank ON statistic_values (statistic, version, value, player);

-- How many players of a board hold a value in each bucket (a range of values, see
-- statistic_buckets.h): a rank is the sum of the buckets above plus a count inside one.
CREATE TABLE statistic_buckets (
  statistic TEXT NOT NULL,
  version BIGINT NOT NULL,
  bucket BIGINT NOT NULL,
  players BIGINT NOT NULL CHECK (players >= 0),
  PRIMARY KEY (statistic, version, bucket)
);

CREATE TABLE friend_codes (
  code TEXT PRIMARY KEY,
  player BIGINT NOT NULL UNIQUE REFERENCES players (id)
);

-- Both directions are stored: a friendship made by code is mutual.
CREATE TABLE friendships (
  player BIGINT NOT NULL REFERENCES players (id),
  friend BIGINT NOT NULL REFERENCES players (id),
  created_at BIGINT NOT NULL,
  PRIMARY KEY (player, friend)
);

-- Accounts, sessions, player data, title data and news, the coin wallet and analytics events.
-- Statistics, friends and achievements come as later versions, in tables of their own keyed by
-- players(id).

CREATE TABLE players (
  id INTEGER PRIMARY KEY,
  player_id TEXT NOT NULL UNIQUE,
  custom_id TEXT NOT NULL UNIQUE,
  display_name TEXT NOT NULL,
  avatar_url TEXT NOT NULL,
  created_at INTEGER NOT NULL
);

-- Only the SHA-256 of a ticket is kept: a copy of the database lets nobody log in as a player.
CREATE TABLE sessions (
  ticket_hash TEXT PRIMARY KEY,
  player INTEGER NOT NULL REFERENCES players (id),
  created_at INTEGER NOT NULL,
  expires_at INTEGER NOT NULL
) WITHOUT ROWID;
CREATE INDEX sessions_by_expiry ON sessions (expires_at);

CREATE TABLE player_data (
  player INTEGER NOT NULL REFERENCES players (id),
  key TEXT NOT NULL,
  value TEXT NOT NULL,
  is_public INTEGER NOT NULL CHECK (is_public IN (0, 1)),
  updated_at INTEGER NOT NULL,
  PRIMARY KEY (player, key)
) WITHOUT ROWID;

CREATE TABLE title_data (
  key TEXT PRIMARY KEY,
  value TEXT NOT NULL,
  updated_at INTEGER NOT NULL
);

CREATE TABLE title_news (
  id INTEGER PRIMARY KEY,
  news_id TEXT NOT NULL UNIQUE,
  title TEXT NOT NULL,
  body TEXT NOT NULL,
  published_at INTEGER NOT NULL
);
CREATE INDEX title_news_by_time ON title_news (published_at);

CREATE TABLE currency_balances (
  player INTEGER NOT NULL REFERENCES players (id),
  currency TEXT NOT NULL,
  balance INTEGER NOT NULL CHECK (balance >= 0),
  PRIMARY KEY (player, currency)
) WITHOUT ROWID;

-- One row per change of a balance; the key makes a retried change count once.
CREATE TABLE currency_ledger (
  id INTEGER PRIMARY KEY,
  player INTEGER NOT NULL REFERENCES players (id),
  currency TEXT NOT NULL,
  change INTEGER NOT NULL,
  balance_after INTEGER NOT NULL,
  idempotency_key TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  UNIQUE (player, idempotency_key)
);

CREATE TABLE events (
  id INTEGER PRIMARY KEY,
  player INTEGER NOT NULL REFERENCES players (id),
  name TEXT NOT NULL,
  body TEXT NOT NULL,
  client_time INTEGER,
  created_at INTEGER NOT NULL
);

-- Accounts, sessions, player data, title data and news, the coin wallet and analytics events.
-- Statistics, friends and achievements come as later versions, in tables of their own keyed by
-- players(id).

CREATE TABLE players (
  id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  player_id TEXT NOT NULL UNIQUE,
  custom_id TEXT NOT NULL UNIQUE,
  display_name TEXT NOT NULL,
  avatar_url TEXT NOT NULL,
  created_at BIGINT NOT NULL
);

-- Only the SHA-256 of a ticket is kept: a copy of the database lets nobody log in as a player.
CREATE TABLE sessions (
  ticket_hash TEXT PRIMARY KEY,
  player BIGINT NOT NULL REFERENCES players (id),
  created_at BIGINT NOT NULL,
  expires_at BIGINT NOT NULL
);
CREATE INDEX sessions_by_expiry ON sessions (expires_at);

CREATE TABLE player_data (
  player BIGINT NOT NULL REFERENCES players (id),
  key TEXT NOT NULL,
  value TEXT NOT NULL,
  is_public SMALLINT NOT NULL CHECK (is_public IN (0, 1)),
  updated_at BIGINT NOT NULL,
  PRIMARY KEY (player, key)
);

CREATE TABLE title_data (
  key TEXT PRIMARY KEY,
  value TEXT NOT NULL,
  updated_at BIGINT NOT NULL
);

CREATE TABLE title_news (
  id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  news_id TEXT NOT NULL UNIQUE,
  title TEXT NOT NULL,
  body TEXT NOT NULL,
  published_at BIGINT NOT NULL
);
CREATE INDEX title_news_by_time ON title_news (published_at);

CREATE TABLE currency_balances (
  player BIGINT NOT NULL REFERENCES players (id),
  currency TEXT NOT NULL,
  balance BIGINT NOT NULL CHECK (balance >= 0),
  PRIMARY KEY (player, currency)
);

-- One row per change of a balance; the key makes a retried change count once.
CREATE TABLE currency_ledger (
  id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  player BIGINT NOT NULL REFERENCES players (id),
  currency TEXT NOT NULL,
  change BIGINT NOT NULL,
  balance_after BIGINT NOT NULL,
  idempotency_key TEXT NOT NULL,
  created_at BIGINT NOT NULL,
  UNIQUE (player, idempotency_key)
);

CREATE TABLE events (
  id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  player BIGINT NOT NULL REFERENCES players (id),
  name TEXT NOT NULL,
  body TEXT NOT NULL,
  client_time BIGINT,
  created_at BIGINT NOT NULL
);

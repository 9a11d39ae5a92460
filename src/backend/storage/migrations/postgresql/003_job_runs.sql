-- Scheduled work that every service process keeps a timer for but that is to happen once per
-- period however many processes share the database: the process whose row for (job, period)
-- goes in does the work; the others find the row and skip that period.
CREATE TABLE job_runs (
  job TEXT NOT NULL,
  period BIGINT NOT NULL,
  node TEXT NOT NULL,
  claimed_at BIGINT NOT NULL,
  PRIMARY KEY (job, period)
);

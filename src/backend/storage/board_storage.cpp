// Leaderboards over SQL: one row per player and board, kept in board order by an index, and a
// count of players per value bucket (statistic_buckets.h), so the top of a board is an index
// walk and a rank is a sum over buckets plus a count inside one bucket, not a count of every
// player above. The rows around a player and their ranks come in one statement: on
// PostgreSQL every statement is a round trip.
#include <algorithm>
#include <map>

#include "backend/storage/sql_storage.h"
#include "backend/storage/statistic_buckets.h"

namespace backend::storage {

namespace {

std::int64_t Joined(StatisticMode mode, std::int64_t stored, std::int64_t value,
                    std::int64_t max_value) {
  switch (mode) {
    case StatisticMode::kSum:
      return std::min(stored + value, max_value);
    case StatisticMode::kMax:
      return std::max(stored, value);
    case StatisticMode::kLast:
      break;
  }
  return value;
}

// Rows of BOARD_ROWS (queries.cpp), with the player's row number beside each.
struct Row5 {
  BoardEntry entry;
  PlayerKey player = 0;
};
RowCallback CollectBoard(std::vector<Row5>& rows) {
  return [&rows](const Row& row) {
    rows.push_back({BoardEntry{row.Text(0), row.Text(1), row.Text(2), row.Int(3), 0}, row.Int(4)});
  };
}

// Drops a board's bucket counts when it goes: after the change to them has committed.
struct ForgetCounts {
  BucketCountsCache& cache;
  std::string_view statistic;
  std::int64_t version;
  ~ForgetCounts() { cache.Forget(statistic, version); }
};

}  // namespace

std::int64_t SqlStorage::UpdateStatistic(const StatisticUpdate& update) {
  auto connection = pool_->Acquire();
  // Also when the transaction fails: it may have committed before the failure was seen.
  const ForgetCounts forget{bucket_counts_, update.statistic, update.version};
  return InTransaction(*connection, [&] {
    const std::string_view statistic = update.statistic;
    const Params key = {statistic, update.version, update.player};
    std::optional<std::int64_t> stored;
    // A twin submission that inserted first is found by the second look.
    for (int look = 0; look < 2 && !stored; ++look) {
      Run(*connection, Query::kLockStatistic, key, [&](const Row& row) { stored = row.Int(0); });
      if (stored) break;
      const std::int64_t first = std::min(update.value, update.max_value);
      bool inserted = false;
      Run(*connection, Query::kInsertStatistic,
          {statistic, update.version, update.player, first, update.now},
          [&](const Row&) { inserted = true; });
      if (inserted) {
        Run(*connection, Query::kAddToBucket,
            {statistic, update.version, StatisticBucket(first), std::int64_t{1}});
        return first;
      }
    }
    if (!stored) throw StorageError("a statistic row vanished while it was being updated");
    const std::int64_t now_value = Joined(update.mode, *stored, update.value, update.max_value);
    if (now_value == *stored) return now_value;
    Run(*connection, Query::kSetStatistic,
        {statistic, update.version, update.player, now_value, update.now});
    const std::int64_t from = StatisticBucket(*stored);
    const std::int64_t to = StatisticBucket(now_value);
    if (from != to) {
      // Buckets are locked in one order (the lower first) so two moves never wait on each other.
      const auto add = [&] {
        Run(*connection, Query::kAddToBucket, {statistic, update.version, to, std::int64_t{1}});
      };
      const auto remove = [&] {
        Run(*connection, Query::kRemoveFromBucket, {statistic, update.version, from});
      };
      if (from < to) {
        remove();
        add();
      } else {
        add();
        remove();
      }
    }
    return now_value;
  });
}

std::vector<BoardEntry> SqlStorage::TopOfBoard(std::string_view statistic, std::int64_t version,
                                               std::int64_t count) {
  auto connection = pool_->Acquire();
  std::vector<Row5> rows;
  Run(*connection, Query::kTopOfBoard, {statistic, version, count}, CollectBoard(rows));
  std::vector<BoardEntry> entries;
  entries.reserve(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    auto& entry = entries.emplace_back(std::move(rows[i].entry));
    entry.position = i > 0 && entry.value == entries[i - 1].value ? entries[i - 1].position
                                                                  : static_cast<std::int64_t>(i);
  }
  return entries;
}

BucketCountsCache::Place SqlStorage::BucketPlace(Connection& connection, std::string_view statistic,
                                                 std::int64_t version, std::int64_t value) {
  const auto bucket = StatisticBucket(value);
  if (const auto kept = bucket_counts_.Find(statistic, version, bucket)) return *kept;
  const auto changes = bucket_counts_.Changes();
  BucketCountsCache::Counts counts;
  Run(connection, Query::kBoardBuckets, {statistic, version},
      [&](const Row& row) { counts.emplace_back(row.Int(0), row.Int(1)); });
  return bucket_counts_.Keep(statistic, version, std::move(counts), changes, bucket);
}

std::vector<BoardEntry> SqlStorage::AroundPlayer(std::string_view statistic, std::int64_t version,
                                                 PlayerKey player, std::int64_t count) {
  if (count < 1) return {};
  auto connection = pool_->Acquire();
  // One statement: enough rows on either side to centre the player, or to fill up from one
  // side at a board's end, and the counts inside the bucket of the highest of them.
  std::vector<Row5> window;
  std::optional<std::int64_t> above_in_bucket;  // players above the highest value, in its bucket
  std::optional<std::int64_t> below_in_bucket;  // or those below it (whichever end is nearer)
  std::int64_t holding_highest = 0;  // players holding that value, in the window or above it
  const auto collect = CollectBoard(window);
  Run(*connection, Query::kAroundOnBoard, {statistic, version, player, count - 1},
      [&](const Row& row) {
        collect(row);
        if (!row.IsNull(5)) above_in_bucket = row.Int(5);
        if (!row.IsNull(6)) below_in_bucket = row.Int(6);
        holding_highest = row.Int(7);
      });
  const auto own = std::find_if(window.begin(), window.end(),
                                [&](const Row5& row) { return row.player == player; });
  if (own == window.end()) return {};
  const std::int64_t highest = window.front().entry.value;
  const auto bucket = BucketPlace(*connection, statistic, version, highest);
  const std::int64_t above_highest =
      bucket.above +
      above_in_bucket.value_or(bucket.in - below_in_bucket.value_or(0) - holding_highest);
  // Positions: the window is contiguous in board order, so every player between a lower value
  // and the highest is one of its rows.
  std::int64_t between = 0;  // rows between the highest value and this one's
  std::int64_t group = 0;    // rows so far with this one's value
  for (std::size_t i = 0; i < window.size(); ++i) {
    auto& entry = window[i].entry;
    if (entry.value == highest) {
      entry.position = above_highest;
      continue;
    }
    if (const auto previous = window[i - 1].entry.value; previous != entry.value) {
      if (previous != highest) between += group;
      group = 0;
    }
    ++group;
    entry.position = above_highest + holding_highest + between;
  }
  const auto others = static_cast<std::size_t>(count - 1);
  const auto above = static_cast<std::size_t>(own - window.begin());
  const auto below = window.size() - above - 1;
  std::size_t take_above = std::min(above, others / 2 + others % 2);
  const std::size_t take_below = std::min(below, others - take_above);
  take_above = std::min(above, others - take_below);
  std::vector<BoardEntry> entries;
  entries.reserve(take_above + 1 + take_below);
  for (auto it = own - static_cast<std::ptrdiff_t>(take_above);
       it != own + 1 + static_cast<std::ptrdiff_t>(take_below); ++it) {
    entries.push_back(std::move(it->entry));
  }
  return entries;
}

std::int64_t SqlStorage::RebuildBoardBuckets(std::string_view statistic, std::int64_t version) {
  auto connection = pool_->Acquire();
  const ForgetCounts forget{bucket_counts_, statistic, version};
  return InTransaction(*connection, [&] {
    std::map<std::int64_t, std::int64_t> buckets;
    std::int64_t players = 0;
    Run(*connection, Query::kBoardValues, {statistic, version}, [&](const Row& row) {
      ++buckets[StatisticBucket(row.Int(0))];
      ++players;
    });
    Run(*connection, Query::kDeleteBuckets, {statistic, version});
    for (const auto& [bucket, held] : buckets) {
      Run(*connection, Query::kAddToBucket, {statistic, version, bucket, held});
    }
    return players;
  });
}

}  // namespace backend::storage

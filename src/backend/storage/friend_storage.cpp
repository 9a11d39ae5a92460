// Friend codes and friendships over SQL. A code is drawn the first time a player's code is
// asked for; a friendship is stored in both directions, in one transaction.
#include "backend/storage/sql_storage.h"

namespace backend::storage {

namespace {

RowCallback CollectFriends(std::vector<FriendEntry>& friends) {
  return [&friends](const Row& row) {
    friends.push_back(FriendEntry{row.Text(0), row.Text(1), row.Text(2), row.Int(3)});
  };
}

// Thrown to roll back a friendship that would pass either player's limit.
struct TooManyFriends {};

}  // namespace

std::string SqlStorage::FriendCode(PlayerKey player, const std::function<std::string()>& new_code) {
  auto connection = pool_->Acquire();
  std::optional<std::string> code;
  const auto read = [&] {
    Run(*connection, Query::kFriendCodeOf, {player}, [&](const Row& row) { code = row.Text(0); });
  };
  read();
  // Codes are drawn from about 10^12; a handful of draws always finds a free one.
  for (int draw = 0; draw < 8 && !code; ++draw) {
    const std::string candidate = new_code();
    Run(*connection, Query::kInsertFriendCode, {candidate, player},
        [&](const Row& row) { code = row.Text(0); });
    if (!code) read();  // the player may have been given one meanwhile
  }
  if (!code) throw StorageError("no free friend code was found");
  return *code;
}

AddFriendOutcome SqlStorage::AddFriendByCode(PlayerKey player, std::string_view code,
                                             std::int64_t now, std::int64_t max_friends) {
  using Status = AddFriendOutcome::Status;
  auto connection = pool_->Acquire();
  try {
    return InTransaction(*connection, [&] {
      AddFriendOutcome outcome;
      std::optional<PlayerKey> owner;
      Run(*connection, Query::kPlayerByFriendCode, {code},
          [&](const Row& row) { owner = row.Int(0); });
      if (!owner) return AddFriendOutcome{Status::kUnknownCode, {}};
      if (*owner == player) return AddFriendOutcome{Status::kOwnCode, {}};
      std::vector<FriendEntry> found;
      Run(*connection, Query::kFriendEntry, {*owner}, CollectFriends(found));
      if (found.empty()) return AddFriendOutcome{Status::kUnknownCode, {}};
      outcome.added = std::move(found.front());
      const auto count_of = [&](PlayerKey who) {
        std::int64_t held = 0;
        Run(*connection, Query::kCountFriends, {who}, [&](const Row& row) { held = row.Int(0); });
        return held;
      };
      if (Run(*connection, Query::kInsertFriendship, {player, *owner, now}) == 0) {
        outcome.status = Status::kAlreadyFriends;
        // Mends a one-way row (none is written one way only, but a restored backup may hold one).
        Run(*connection, Query::kInsertFriendship, {*owner, player, now});
        return outcome;
      }
      Run(*connection, Query::kInsertFriendship, {*owner, player, now});
      if (count_of(player) > max_friends || count_of(*owner) > max_friends) {
        throw TooManyFriends{};
      }
      outcome.status = Status::kAdded;
      return outcome;
    });
  } catch (const TooManyFriends&) {
    return AddFriendOutcome{Status::kTooManyFriends, {}};
  }
}

std::vector<FriendEntry> SqlStorage::Friends(PlayerKey player) {
  auto connection = pool_->Acquire();
  std::vector<FriendEntry> friends;
  Run(*connection, Query::kFriends, {player}, CollectFriends(friends));
  return friends;
}

}  // namespace backend::storage

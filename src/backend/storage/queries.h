#pragma once
// Every statement the storage runs, written once in the SQL both engines speak. Parameters are
// $1, $2, ... (SQLite reads them as ?1, ?2, ...); values are always bound, never spliced in.

#include <array>
#include <cstddef>

namespace backend::storage {

enum class Query : std::size_t {
  kPing,
  kSchemaVersion,
  kRecordMigration,
  kFindPlayerByCustomId,
  kInsertPlayer,
  kInsertBalance,
  kInsertSession,
  kInsertSessionByCustomId,
  kFindSession,
  kDeleteSession,
  kDeleteExpiredSessions,
  kAccount,
  kFindPlayer,
  kSetDisplayName,
  kSetAvatarUrl,
  kAllPlayerData,
  kAllPlayerDataByCustomId,
  kPublicPlayerData,
  kPlayerDataKey,
  kPublicPlayerDataKey,
  kCountPlayerData,
  kCountNewPlayerDataKey,
  kUpsertPlayerData,
  kAllTitleData,
  kTitleDataKey,
  kUpsertTitleData,
  kDeleteTitleData,
  kNews,
  kUpsertNews,
  kDeleteNews,
  kBalances,
  kBalancesByCustomId,
  kInsertLedger,
  kInsertStartingLedger,
  kLedgerByKey,
  kApplyChange,
  kBalance,
  kSetLedgerBalance,
  kInsertEvent,
  kTouchPlayer,
  kLockStatistic,
  kInsertStatistic,
  kSetStatistic,
  kAddToBucket,
  kRemoveFromBucket,
  kTopOfBoard,
  kAroundOnBoard,
  kBoardBuckets,
  kBoardValues,
  kDeleteBuckets,
  kFriendCodeOf,
  kInsertFriendCode,
  kPlayerByFriendCode,
  kInsertFriendship,
  kCountFriends,
  kFriends,
  kFriendEntry,
  kClaimJobRun,
  kForgetJobRuns,
  kCount  // not a statement: the number of them
};

inline constexpr std::size_t kQueryCount = static_cast<std::size_t>(Query::kCount);

// The SQL text of each Query, in enumeration order.
const std::array<const char*, kQueryCount>& QueryTexts();

inline const char* QueryText(Query query) {
  return QueryTexts()[static_cast<std::size_t>(query)];
}

}  // namespace backend::storage

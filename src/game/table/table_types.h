#pragma once
// The enumerations every part of the match shares, and the rank strings cards and claims use.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/rules/card_list.h"

namespace bluff {

// A seat at the table. Every client numbers seats the same way; Other means "no seat".
enum class Turn : int32_t { Turn1 = 0, Turn2 = 1, Turn3 = 2, Turn4 = 3, Other = 4 };

enum class Mode : int32_t { TwoPlayer = 0, ThreePlayer = 1, FourPlayer = 2 };

// Phase of the current turn.
enum class GameState : int32_t {
  YetToPlay = 0,
  OnBluffCards = 1,
  OnBluffCards_SelectedBluff = 2,
  OnSelectBluff = 3,
  OnPass = 4,
  OnOpen = 5,
  OnOpenCard = 6,
};

constexpr int GetMaxPlayers(Mode mode) {
  return static_cast<int>(mode) + 2;
}
constexpr Mode ModeForSeats(int seats) {
  return seats <= 2 ? Mode::TwoPlayer : seats == 3 ? Mode::ThreePlayer : Mode::FourPlayer;
}
constexpr int ToInt(Turn turn) {
  return static_cast<int>(turn);
}
constexpr Turn ToTurn(int seat) {
  return seat >= 0 && seat <= 3 ? static_cast<Turn>(seat) : Turn::Other;
}

// The six claimable ranks, lowest first; this is also the sort order of a hand.
inline constexpr const auto& kRanks = rules::kRankNames;

// Index of a shown rank in kRanks, or -1 for a string that is no rank.
constexpr int RankIndex(std::string_view rank) {
  return rules::ParseRank(rank);
}

// The game scene's current panel; the back key acts on it.
enum class ScreenID : int32_t {
  Game = 0,
  Result = 1,
  Profile = 2,
  LuckyDraw = 3,
  TableSettings = 4,
  ExitGame = 5,
  LeaveGame = 6,
  FindingMatch = 7,
  LeaveMatchmaking = 8,
  Loading = 9,
  CreateOrJoin = 10,
  CreatingRoom = 11,
  CreateRoomFailed = 12,
  CreateRoomSuccess = 13,
  JoinRoomFailed = 14,
  JoinRoom = 15,
  JoiningRoom = 16,
  RewardCoins = 17,
  WaitingForRematch = 18,
  NoInternet = 19,
  NoHostFound = 20,
  DisconnectedFromGame = 21,
  NotEnoughCoinsForRematch = 22,
};

// Table constants.
inline constexpr int kLivesPerSeat = rules::kLivesPerSeat;
inline constexpr int kCardsPerHand = rules::kCardsPerHand;
inline constexpr int kPackSize = rules::kPackSize;
inline constexpr int kMaxLay = rules::kMaxLay;
inline constexpr float kTurnTime = 30.f;
inline constexpr float kCloseToTimeoutMark = 2.f;
inline constexpr float kFirstTurnDelay = 3.f;
inline constexpr float kMatchLiveDelay = 1.f;
inline constexpr float kWinnerDelay = 1.f;

}  // namespace bluff

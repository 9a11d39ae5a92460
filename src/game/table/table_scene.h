#pragma once
// The game scene's objects that the table controller drives: hands, pile, buttons, markers,
// windows and set-up panels. The scene builder makes them and fills these references in; the
// table reads them for as long as the scene lives.
#include <array>

#include "engine/core/game_object.h"
#include "game/table/ai_manager.h"
#include "game/table/deck.h"
#include "game/table/open_view_card.h"
#include "game/table/player_bluff.h"
#include "game/table/result_handler.h"
#include "game/table/table_widgets.h"

namespace bluff {

struct TableScene {
  Deck* mDeck = nullptr;
  engine::GameObject* mPlayer1Hand = nullptr;  // local, bottom
  engine::GameObject* mPlayer2Hand = nullptr;  // left
  engine::GameObject* mPlayer3Hand = nullptr;  // top
  engine::GameObject* mPlayer4Hand = nullptr;  // right
  engine::GameObject* mCenterPile = nullptr;
  engine::GameObject* mGameScreen = nullptr;

  engine::GameObject* mLocalActionButtons = nullptr;
  engine::GameObject* mLayButton = nullptr;
  engine::GameObject* mPassButton = nullptr;
  engine::GameObject* mCallButton = nullptr;

  std::array<engine::GameObject*, 4> mTurnIndicators{};  // local timer, remote timers 1 to 3
  std::array<engine::Image*, 4> mPlayerTimersImage{};
  std::array<PlayerBluff*, 4> mPlayerBluffs{};
  std::array<PlayerBluff*, 4> mPlayerPasses{};
  std::array<engine::CanvasGroup*, 4> mPlayerCanvasGroup{};
  std::array<engine::Image*, 3> mLocalLivesImage{};
  std::array<engine::Image*, 3> mRemoteLivesImage{};
  std::array<engine::Image*, 3> mRemoteLivesImage2{};
  std::array<engine::Image*, 3> mRemoteLivesImage3{};
  std::array<engine::Image*, 4> mProfileSprites{};
  std::array<engine::Text*, 4> mProfileNames{};
  std::array<int, 4> mProfileBetCoins{};
  std::array<engine::Text*, 4> mHandCountLabels{};
  engine::Text* mRoundLabel = nullptr;

  engine::GameObject* mBluffWindow = nullptr;  // the rank picker
  engine::GameObject* mBluffWindowDialog = nullptr;
  engine::GameObject* mOpenWindow = nullptr;  // the call window
  engine::GameObject* mOpenWindowDialog = nullptr;
  std::array<OpenViewCard*, 6> mCardsInOpenView{};
  engine::GameObject* mCallerBustedBadge = nullptr;
  engine::GameObject* mCallerWonBadge = nullptr;
  engine::GameObject* mBlufferBustedBadge = nullptr;
  engine::GameObject* mBlufferWonBadge = nullptr;
  engine::Text* mBluffInfoLabel = nullptr;
  engine::Image* mBlufferPicture = nullptr;
  engine::Text* mBlufferName = nullptr;
  engine::Image* mCallerPicture = nullptr;
  engine::Text* mCallerName = nullptr;

  engine::GameObject* mPassObject = nullptr;     // the "pass" sign
  engine::GameObject* mTimeoutObject = nullptr;  // the "timeout" sign
  engine::GameObject* mSelectOneCardWindow = nullptr;
  engine::GameObject* mSixCardLimitWindow = nullptr;
  engine::GameObject* mWaitingForNextGame = nullptr;
  engine::GameObject* mResultScreen = nullptr;
  engine::GameObject* mRematchWaitScreen = nullptr;
  engine::GameObject* mBackButton = nullptr;
  // the set-up panels
  engine::GameObject* mTableSelection = nullptr;        // the table (stake) choice
  engine::GameObject* mSelectNoOfPlayers = nullptr;     // online seat count
  engine::GameObject* mSelectNoOfPlayers_AI = nullptr;  // offline seat count
  std::array<engine::Image*, 3> mSeatTicks{};           // online seat buttons' ticks, 2 to 4 seats
  std::array<engine::Image*, 3> mSeatTicks_AI{};        // offline ones
  engine::GameObject* mNotEnoughCoinsWindow = nullptr;
  engine::GameObject* mNotEnoughCoinsDialog = nullptr;
  engine::GameObject* mRewardCoinsWindow = nullptr;
  engine::GameObject* mLuckyDrawWindow = nullptr;
  engine::GameObject* mProfileWindow = nullptr;
  engine::GameObject* mNoInternetScreen = nullptr;
  engine::Button* mFreeCoinsButton = nullptr;
  engine::Text* mBetLabel = nullptr;
  std::array<engine::Text*, 3> mCoinLabels{};  // title, game and table panels; [0] the main one
  std::array<engine::GameObject*, 4> mSeatObjects{};  // avatar, name and lives row per position
  std::array<ResultHandler*, 4> mResultRows{};
  StatsHandler* mStatsHandler = nullptr;
  AIManager* mAIManager = nullptr;
};

}  // namespace bluff

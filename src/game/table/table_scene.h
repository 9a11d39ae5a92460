#pragma once
// The game scene's objects that the table controller drives: hands, pile, buttons, markers,
// windows, the call window and the result screen. The scene builder makes them, fills a
// TableScene in and hands it to the table, which reads it for as long as the scene lives. The few
// things done to these objects that need nothing of the match are here too.
#include <array>
#include <string>

#include "engine/core/game_object.h"
#include "game/table/ai_manager.h"
#include "game/table/deck.h"
#include "game/table/open_view_card.h"
#include "game/table/player_bluff.h"
#include "game/table/result_handler.h"
#include "game/table/table_widgets.h"

namespace bluff {

struct TableScene {
  static constexpr const char* kLifeSprite = "UI/life_heart_full";
  static constexpr const char* kLifeLostSprite = "UI/life_heart_empty";
  // The angles a laid card may lie at on the pile.
  static constexpr std::array<float, 5> kTiltAngles = {15, -15, 7, -7, 0};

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
  engine::GameObject* mBackButton = nullptr;  // the HUD's, when there is one
  // Online: the fetch dialog while a snapshot is applied, the leave notices (in game and over
  // the result screen), the disconnected dialog, and each position's "disconnected" marker.
  engine::GameObject* mFetchDataDialog = nullptr;
  engine::GameObject* mQuitToast = nullptr;
  engine::Text* mQuitToastText = nullptr;
  engine::GameObject* mResultQuitToast = nullptr;
  engine::Text* mResultQuitToastText = nullptr;
  engine::GameObject* mDisconnectedDialog = nullptr;
  std::array<engine::GameObject*, 4> mDisconnectedMarkers{};
  std::array<ResultHandler*, 4> mResultRows{};
  StatsHandler* mStatsHandler = nullptr;
  AIManager* mAIManager = nullptr;

  // What is done to the objects alone. The references never change, so these are const; the
  // objects they reach do.
  void HideTableUI() const;  // every window, marker and sign hidden: the scene's start state
  void HideAllMarkers() const;
  void SetRoundLabel(const std::string& text) const;
  void SetInfoLine(const std::string& text) const;    // the call window's line
  void ShowVerdictBadges(bool callerWasRight) const;  // each side's badge pops up
  void DisableSlots() const;                          // the call window's slots take no taps
  std::string PictureAt(int index) const;             // a position's avatar sprite
  std::string NameAt(int index) const;                // a position's shown name
};

}  // namespace bluff

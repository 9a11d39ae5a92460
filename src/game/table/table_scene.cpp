/*
 * Changes how the scene's objects look without consulting the match. Missing objects are skipped
 * and lookups fall back to an empty string, so a partly filled scene works too.
 */
#include "game/table/table_scene.h"

#include "engine/tween/tween.h"
#include "game/table/table_panels.h"

namespace bluff {

// The verdict badges are not in this list; ShowVerdictBadges clears them itself.
void TableScene::HideTableUI() const {
  for (auto* window :
       {mBluffWindow, mOpenWindow, mPassObject, mTimeoutObject, mSelectOneCardWindow,
        mSixCardLimitWindow, mWaitingForNextGame, mResultScreen, mRematchWaitScreen,
        mLocalActionButtons, mFetchDataDialog, mQuitToast, mResultQuitToast, mDisconnectedDialog})
    HideWindow(window);
  for (auto* indicator : mTurnIndicators) HideWindow(indicator);
  for (auto* marker : mDisconnectedMarkers) HideWindow(marker);
  HideAllMarkers();
}

void TableScene::HideAllMarkers() const {
  for (PlayerBluff* marker : mPlayerBluffs)
    if (marker) marker->Hide();
  for (PlayerBluff* marker : mPlayerPasses)
    if (marker) marker->Hide();
}

void TableScene::SetRoundLabel(const std::string& text) const {
  if (mRoundLabel) mRoundLabel->text = text;
}

void TableScene::SetInfoLine(const std::string& text) const {
  if (mBluffInfoLabel) mBluffInfoLabel->text = text;
}

// Shows one badge for each side: when the caller was right, the caller's "won" and the bluffer's
// "busted", otherwise the other two.
void TableScene::ShowVerdictBadges(bool callerWasRight) const {
  // All four go first, so an earlier verdict's pair cannot stay up beside the new one.
  for (auto* badge : {mCallerBustedBadge, mCallerWonBadge, mBlufferBustedBadge, mBlufferWonBadge})
    HideWindow(badge);
  auto pop = [](engine::GameObject* badge) {
    if (!badge) return;
    badge->SetActive(true);
    auto& t = badge->transform();
    // Starts flat in x and y so the badge grows to full size; z stays 1 throughout.
    t.localScale = {0, 0, 1};
    engine::TweenTo<engine::Vec3>([&t] { return t.localScale; },
                                  [&t](engine::Vec3 s) { t.localScale = s; }, engine::Vec3{1, 1, 1},
                                  kPanelTween)
        .SetTarget(&t);
  };
  pop(callerWasRight ? mCallerWonBadge : mCallerBustedBadge);
  pop(callerWasRight ? mBlufferBustedBadge : mBlufferWonBadge);
}

// Only the buttons are switched off; the slots themselves stay as they are.
void TableScene::DisableSlots() const {
  for (OpenViewCard* slot : mCardsInOpenView)
    if (slot && slot->mButton) slot->mButton->interactable = false;
}

std::string TableScene::PictureAt(int index) const {
  if (index < 0 || index > 3) return {};
  const engine::Image* image = mProfileSprites[static_cast<size_t>(index)];
  return image ? image->sprite : std::string();
}

// Read from the label, so it is the name on screen now; the chat passes it on with each message it
// shows.
std::string TableScene::NameAt(int index) const {
  if (index < 0 || index > 3) return {};
  const engine::Text* label = mProfileNames[static_cast<size_t>(index)];
  return label ? label->text : std::string();
}

}  // namespace bluff

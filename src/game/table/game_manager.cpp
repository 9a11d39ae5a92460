// Lifecycle, collaborators, windows and the local selection.
#include "game/table/game_manager.h"

#include <algorithm>

#include "engine/services/player_prefs.h"
#include "engine/tween/tween.h"
#include "game/account/player_profile.h"

namespace bluff {

ITableNetwork& GameManager::NullNetwork() {
  static ITableNetwork none;
  return none;
}
ITableAI& GameManager::NullAI() {
  static ITableAI none;
  return none;
}
ITableHost& GameManager::NullHost() {
  static ITableHost none;
  return none;
}

void GameManager::Start() {
  HideTableUI();
  LoadCoins();
  if (!mEnterFromHandOver) return;
  LoadProfile();
  RefreshCoinLabels();
  ResetScreens();
}

void GameManager::LoadCoins() {
  if (!engine::PlayerPrefs::store()) return;  // no stored profile on this thread
  static constexpr std::string_view kDefaultCoinsKey = "DefaultCoins";
  if (PlayerProfile::GetCoins() != 0 || !engine::PlayerPrefs::GetString(kDefaultCoinsKey).empty()) {
    Coins = PlayerProfile::GetCoins();
    return;
  }
  Coins = kFirstRunCoins;
  engine::PlayerPrefs::SetString(kDefaultCoinsKey, "Given");
  PlayerProfile::SetCoins(Coins);
}

void GameManager::Bind(engine::Button* button, std::function<void()> handler) {
  if (button) mTaps.push_back(button->onClick.Subscribe(std::move(handler)));
}

void GameManager::ShowWindow(engine::GameObject* window) {
  if (window) window->SetActive(true);
}
void GameManager::HideWindow(engine::GameObject* window) {
  if (window) window->SetActive(false);
}

void GameManager::HideTableUI() {
  for (auto* window : {mBluffWindow, mOpenWindow, mPassObject, mTimeoutObject, mSelectOneCardWindow,
                       mSixCardLimitWindow, mWaitingForNextGame, mResultScreen, mRematchWaitScreen,
                       mLocalActionButtons})
    HideWindow(window);
  for (auto* indicator : mTurnIndicators) HideWindow(indicator);
  HideAllMarkers();
}

void GameManager::HideAllMarkers() {
  for (PlayerBluff* marker : mPlayerBluffs)
    if (marker) marker->Hide();
  for (PlayerBluff* marker : mPlayerPasses)
    if (marker) marker->Hide();
}

void GameManager::SlideIn(engine::GameObject* panel, engine::Vec3 from) {
  if (!panel) return;
  panel->SetActive(true);
  auto& t = panel->transform();
  t.localPosition = from;
  engine::TweenTo<engine::Vec3>([&t] { return t.localPosition; },
                                [&t](engine::Vec3 p) { t.localPosition = p; }, kPanelHome,
                                kPanelTween)
      .SetTarget(&t);
}

void GameManager::SlideOut(engine::GameObject* dialog, engine::GameObject* window) {
  if (!dialog) {
    HideWindow(window);
    return;
  }
  auto& t = dialog->transform();
  engine::WeakRef<engine::GameObject> weak(window);
  engine::TweenTo<engine::Vec3>([&t] { return t.localPosition; },
                                [&t](engine::Vec3 p) { t.localPosition = p; }, kPanelAbove,
                                kPanelOutTween)
      .SetTarget(&t)
      .OnComplete([weak] {
        if (auto* w = weak.get()) w->SetActive(false);
      });
}

void GameManager::OnSelectCardsForRound(Card* card) {
  if (std::find(mCardsForRound.begin(), mCardsForRound.end(), card) == mCardsForRound.end())
    mCardsForRound.push_back(card);
}

void GameManager::OnDeselectCardsForRound(Card* card) {
  std::erase(mCardsForRound, card);
}

void GameManager::ClearSelection() {
  for (Card* card : mCardsForRound) card->ClearSelection();
  if (mPlayer1Hand) {
    for (size_t i = 0; i < mPlayer1Hand->childCount(); ++i)
      if (auto* card = mPlayer1Hand->GetChild(i)->GetComponent<Card>(); card && card->mToggleFlag)
        card->ClearSelection();
  }
  mCardsForRound.clear();
}

}  // namespace bluff

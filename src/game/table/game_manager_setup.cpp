// The way into an offline table: the seat count and stake choice, the stake taken from the
// scene's balance and the wallet, the computer seats dressed, the seat layout by seat count, the
// pack dealt. Also the scene's balance labels, the local profile, the advert and lucky-draw hooks,
// the scene start from the title scene's hand-over, and leaving the table.
#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/core/engine.h"
#include "engine/services/player_prefs.h"
#include "engine/tween/tween.h"
#include "game/account/player_profile.h"
#include "game/common/game.h"
#include "game/config/game_skin_data.h"
#include "game/economy/advert_service.h"
#include "game/table/computer_names.h"
#include "game/table/game_manager.h"
#include "game/ui/dialog_box.h"

namespace bluff {
namespace {

bool HasStore() {
  return engine::PlayerPrefs::store() != nullptr;
}

// The configuration's avatars, or none when this process has no configuration to read.
const std::vector<std::string>* ConfiguredAvatars() {
  try {
    return &GameSkinData::currentGameData().guestAvatars();
  } catch (const std::exception&) {
    return nullptr;
  }
}

// Used when no avatar list is configured. The engine's Range leaves out its upper end, so random
// picks then run from 0 to 15.
constexpr int kDefaultAvatarCount = 16;

std::string NowAsText() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%m/%d/%Y %I:%M:%S %p", &local);
  return text;
}

}  // namespace

std::string GameManager::AvatarSprite(int index) {
  // With a configured list, an index outside it falls back to the first avatar. Without one only a
  // negative index is corrected, so 7 gives Avatars/avatar_07 and -1 gives Avatars/avatar_00.
  if (const auto* avatars = ConfiguredAvatars(); avatars && !avatars->empty()) {
    if (index < 0 || index >= static_cast<int>(avatars->size())) index = 0;
    return (*avatars)[static_cast<size_t>(index)];
  }
  char name[32];
  std::snprintf(name, sizeof name, "Avatars/avatar_%02d", index < 0 ? 0 : index);
  return name;
}

int GameManager::AvatarCount() {
  const auto* avatars = ConfiguredAvatars();
  return avatars && !avatars->empty() ? static_cast<int>(avatars->size()) : kDefaultAvatarCount;
}

// --- the seat count ------------------------------------------------------------------------------

void GameManager::ChooseSeats(Mode mode, bool offline) {
  mMode = mode;
  const auto& ticks = offline ? mSeatTicks_AI : mSeatTicks;
  for (size_t i = 0; i < ticks.size(); ++i) {
    engine::Image* tick = ticks[i];
    if (!tick) continue;
    // Ticks are matched to modes by number, so both tick arrays must keep the order of the Mode
    // values.
    const bool chosen = static_cast<int>(i) == static_cast<int>(mode);
    tick->gameObject()->SetActive(chosen);
    if (chosen) StartRoutine(FillTick(tick));
  }
}

// Fills the tick in steps of 0.2, from 0 to 1 with five frame waits and none after the last step.
// The weak reference is asked again at each step, since the image may be destroyed between frames.
engine::Routine GameManager::FillTick(engine::Image* tick) {
  engine::WeakRef<engine::Image> weak(tick);
  for (int step = 0; step <= 5; ++step) {
    if (engine::Image* image = weak.get()) image->SetFillAmount(0.2f * static_cast<float>(step));
    if (step < 5) co_await engine::NextFrame();
  }
}

// --- choosing a table --------------------------------------------------------------------------

void GameManager::OnSelectNumberOfPlayers() {
  if (!Game::isConnectedToInternet()) {
    NoInternetFound();
    return;
  }
  mPrivateRoom = false;
  mIsAIMode = false;
  ShowWindow(mSelectNoOfPlayers);
  HideWindow(mSelectNoOfPlayers_AI);
  SlideIn(mTableSelection, kPanelAbove);
}

void GameManager::OnSelectNoOfPlayers_AI() {
  mScreenID = ScreenID::TableSettings;
  isGameScreen = false;
  HideWindow(mSelectNoOfPlayers);
  ShowWindow(mSelectNoOfPlayers_AI);
  SlideIn(mTableSelection, kPanelAbove);
  mPrivateRoom = false;
  SetAIMode(true);
}

// Leaving the table choice, by its close button or by the back key (which calls this too): the
// whole panel goes, and the app's first scene leads back to the title.
void GameManager::OnCloseSelectNoOfPlayers() {
  HideWindow(mTableSelection);
  engine::Engine& e = engine();
  if (e.HasScene(firstSceneName)) e.LoadScene(firstSceneName);
}

void GameManager::OnSelectTable() {
  mScreenID = ScreenID::TableSettings;
  isGameScreen = false;
  SlideIn(mTableSelection, kPanelRight);
}

void GameManager::NotEnoughCoins() {
  ShowWindow(mNotEnoughCoinsWindow);
  SlideIn(mNotEnoughCoinsDialog ? mNotEnoughCoinsDialog : mNotEnoughCoinsWindow, kPanelRight);
}

void GameManager::CloseNotEnoughCoins() {
  engine::GameObject* window = mNotEnoughCoinsWindow;
  engine::WeakRef<engine::GameObject> weak(window);
  // The window is hidden only once the dialog has slid out; the weak reference covers a window
  // destroyed during the slide.
  SlideOutThen(mNotEnoughCoinsDialog ? mNotEnoughCoinsDialog : window, kPanelTween, [weak] {
    if (auto* w = weak.get()) w->SetActive(false);
  });
}

// Position 0 keeps its stake in mTableChipsBet and the others in mProfileBetCoins; an index
// outside 0 to 3 is ignored.
void GameManager::SetSeatStake(int index, int coins) {
  if (index == 0)
    mTableChipsBet = coins;
  else if (index > 0 && index < 4)
    mProfileBetCoins[static_cast<size_t>(index)] = coins;
}

// Only the local stake leaves Coins, while the bet counts every seat: a stake of 100 at a
// three-seat table takes 100 and shows a bet of 300. The seat count must be chosen beforehand, and
// the caller sets mTableChipsBet. The wallet isn't charged here; clearing mWalletCharged lets
// OnPlayOffline do that.
void GameManager::TakeStake(int stake) {
  Coins -= stake;
  mBetAmount = stake * GetMaxPlayers();
  if (mBetLabel) mBetLabel->text = "Bet: " + std::to_string(mBetAmount);
  if (HasStore()) PlayerProfile::SetCoins(Coins);
  for (size_t index = 1; index < 4; ++index) mProfileBetCoins[index] = stake;
  RefreshCoinLabels();
  mWalletCharged = false;  // a new table: the wallet pays its stake once
}

void GameManager::OnTableSelected(int stake) {
  // A balance equal to the stake is enough: 100 coins cover a stake of 100 and leave 0. A negative
  // stake would add coins, so it is refused too.
  if (stake < 0 || Coins - stake < 0) {
    NotEnoughCoins();
    return;
  }
  // Kept before the branches because the network calls below take no stake argument. Of the three
  // ways on, only the computer table takes the coins here. The private room is tested first, so it
  // wins over computer mode.
  mTableChipsBet = stake;
  if (mPrivateRoom) {
    network().OnCreatePrivateRoom();
    return;
  }
  if (!mIsAIMode) {
    network().OnPlayOnlineMatch();
    return;
  }
  mEndGame = false;
  TakeStake(stake);
  OnPlayOffline();
}

void GameManager::AIModeTableSelected() {
  TakeStake(mTableChipsBet);
  OnPlayOffline();
}

void GameManager::StartGameImmediately_PlayOffline() {
  // The flags and the seat count come first: OnTableSelected branches on the flags, and TakeStake
  // multiplies the stake by the seat count.
  mPrivateRoom = false;
  SetAIMode(true);
  mMode = Mode::TwoPlayer;
  OnTableSelected(kQuickStartStake);
}

void GameManager::OnPlayOffline() {
  if (mPrivateRoom) {
    HideWindow(mTableSelection);
    network().OnCreatePrivateRoom();
    return;
  }
  mScreenID = ScreenID::Game;
  isGameScreen = true;
  if (mBackButton) {
    mBackButton->SetActive(true);
    if (auto* button = mBackButton->GetComponent<engine::Button>()) button->interactable = true;
  }
  HideWindow(mTableSelection);
  // TakeStake clears the flag for a new table, so coming here again without a new stake doesn't
  // charge the wallet twice.
  if (!mWalletCharged) {
    mWalletCharged = true;
    mHost->TakeFromWallet(mTableChipsBet);
  }
  ShowWindow(mGameScreen);
  SetOfflineTableSettings();
  if (mDeck) {
    if (!mDeck->mCards.empty()) mDeck->Destroy();  // a table played before: a fresh pack
    mDeck->Init();
    mDeck->Shuffle();
  }
  StartGame();
}

// --- the seats -------------------------------------------------------------------------------

void GameManager::ApplySeatLayout() {
  auto place = [](engine::GameObject* object) -> engine::Vec3& {
    return object->transform().localPosition;
  };
  auto markerObject = [](PlayerBluff* marker) { return marker ? marker->gameObject() : nullptr; };
  // Home places are read once, before anything is moved. Read again after a two-seat table,
  // position 1's home would be the top place it was moved to, and later layouts would start from
  // there.
  if (!mHomePlaces.taken) {
    mHomePlaces.taken = true;
    for (size_t i = 0; i < 4; ++i) {
      if (mSeatObjects[i]) mHomePlaces.seats[i] = place(mSeatObjects[i]);
      if (auto* c = markerObject(mPlayerBluffs[i])) mHomePlaces.claims[i] = place(c);
      if (auto* p = markerObject(mPlayerPasses[i])) mHomePlaces.passes[i] = place(p);
    }
  }
  // Every position back home, then moved to where its hand sits for this seat count.
  for (size_t i = 0; i < 4; ++i) {
    if (mSeatObjects[i]) {
      place(mSeatObjects[i]) = mHomePlaces.seats[i];
      mSeatObjects[i]->SetActive(static_cast<int>(i) < GetMaxPlayers());
    }
    if (auto* c = markerObject(mPlayerBluffs[i])) place(c) = mHomePlaces.claims[i];
    if (auto* p = markerObject(mPlayerPasses[i])) place(p) = mHomePlaces.passes[i];
  }
  // Copies from the stored homes, not from where things stand now, so an earlier move can't affect
  // a later one. The position keeps its index and takes another's place, in step with
  // HandAtPosition: with two seats position 1 uses mPlayer3Hand.
  auto moveTo = [&](size_t position, size_t homeOf) {
    if (mSeatObjects[position]) place(mSeatObjects[position]) = mHomePlaces.seats[homeOf];
    if (auto* c = markerObject(mPlayerBluffs[position])) place(c) = mHomePlaces.claims[homeOf];
    if (auto* p = markerObject(mPlayerPasses[position])) place(p) = mHomePlaces.passes[homeOf];
  };
  switch (mMode) {
    case Mode::FourPlayer:
      // With four seats the seat objects stay at home; only position 2's claim and pass markers
      // move, both to the same place.
      if (auto* c = markerObject(mPlayerBluffs[2])) place(c) = kFourSeatMarkerPlace;
      if (auto* p = markerObject(mPlayerPasses[2])) place(p) = kFourSeatMarkerPlace;
      break;
    case Mode::ThreePlayer:
      moveTo(2, 3);  // position 3 plays from the right-hand place
      break;
    case Mode::TwoPlayer:
      moveTo(1, 2);  // the opponent plays from the top
      break;
  }
}

void GameManager::SetOfflineTableSettings() {
  if (!mFakeMultiplayer)
    for (engine::Image* timer : mPlayerTimersImage)
      if (timer) timer->gameObject()->SetActive(false);  // offline turns have no timer
  ApplySeatLayout();
  // Offline this gives positions 1 to 3 a guest name and a random avatar, so it has to run before
  // DressComputerSeat, which overwrites the ones in play.
  LoadLocalInformation();
  // Online, the other seats' names and pictures arrive through ShareInformation, so no computer
  // seat is dressed.
  if (mFakeMultiplayer && IsOnline()) return;
  engine::Random& random = engine().random();
  const int n = GetMaxPlayers();
  // Range leaves out its upper end, hence the + 1 that lets the last avatar of each group be
  // picked.
  if (n > 1)
    DressComputerSeat(1, random.Range(kGirlsAvatarFirst, kGirlsAvatarLast + 1), GetGirlsName());
  if (n > 2)
    DressComputerSeat(2, random.Range(kBoysAvatarFirst, kBoysAvatarLast + 1), GetBoysName());
  if (n > 3)
    DressComputerSeat(3, random.Range(kGirlsAvatarFirst, kGirlsAvatarLast + 1), GetGirlsName1());
}

void GameManager::DressComputerSeat(int index, int avatar, const std::string& name) {
  const auto i = static_cast<size_t>(index);
  mProfileBetCoins[i] = mTableChipsBet;
  if (mProfileSprites[i]) mProfileSprites[i]->sprite = AvatarSprite(avatar);
  if (mProfileNames[i]) mProfileNames[i]->text = name;
}

void GameManager::LoadLocalInformation() {
  if (HasStore()) {
    if (mProfileSprites[0])
      mProfileSprites[0]->sprite = AvatarSprite(PlayerProfile::guestAvatarIndex());
    if (mProfileNames[0]) mProfileNames[0]->text = PlayerProfile::playerName();
  }
  if (mFakeMultiplayer && IsOnline()) return;
  engine::Random& random = engine().random();
  for (size_t i = 1; i < 4; ++i) {
    if (mProfileNames[i]) mProfileNames[i]->text = kGuestName;
    if (mProfileSprites[i])
      mProfileSprites[i]->sprite = AvatarSprite(random.Range(0, AvatarCount()));
  }
}

// --- coins and profile -----------------------------------------------------------------------

void GameManager::RefreshCoinLabels() {
  for (engine::Text* label : mCoinLabels)
    if (label) label->text = std::to_string(Coins);
}

void GameManager::GiftChips(int coins) {
  Coins += coins;
  if (mCoinLabels[0]) mCoinLabels[0]->text = std::to_string(Coins);
  // Without a store the gift changes only the scene's balance; with one, the new balance and the
  // time of the gift are written.
  if (!HasStore()) return;
  PlayerProfile::SetCoins(Coins);
  engine::PlayerPrefs::SetString(kPlayDateKey, NowAsText());
}

void GameManager::LoadProfile() {
  if (!HasStore()) return;
  // A missing name counts as no profile yet: SetProfileDetails writes the guest name and avatar 0
  // to the store, so the next load finds the key and takes the path below.
  if (!engine::PlayerPrefs::HasKey(kNameKey)) {
    SetProfileDetails(0, kGuestName);
    return;
  }
  SetProfileDetails(engine::PlayerPrefs::GetInt(kPhotoIDKey, 0),
                    engine::PlayerPrefs::GetString(kNameKey, kGuestName));
}

void GameManager::SetProfileDetails(int avatarIndex, const std::string& name) {
  if (HasStore()) {
    engine::PlayerPrefs::SetInt(kPhotoIDKey, avatarIndex);
    engine::PlayerPrefs::SetString(kNameKey, name);
  }
  if (mProfileSprites[0]) mProfileSprites[0]->sprite = AvatarSprite(avatarIndex);
  if (mProfileNames[0]) mProfileNames[0]->text = name;
}

void GameManager::OnEditProfile() {
  mScreenID = ScreenID::Profile;
  SlideIn(mProfileWindow, kPanelAbove);
}

void GameManager::OnProfileSet() {
  HideWindow(mProfileWindow);
  mScreenID = ScreenID::TableSettings;
}

// --- adverts, rewards and the lucky draw -------------------------------------------------------

void GameManager::OnShowRewardVideo() {
  // The advert can finish after the scene is gone, so its callback holds only a weak reference. A
  // completed video just opens the reward window; the coins are added in CloseRewardedCoins.
  engine::WeakRef<GameManager> weak(this);
  CurrentAdvertService().ShowRewardedVideo([weak](RewardAdCallback result) {
    if (GameManager* game = weak.get(); game && result.completed) game->DisplayRewardedCoins();
  });
}

void GameManager::OnRewardVideoAvailable() {
  if (mFreeCoinsButton) mFreeCoinsButton->interactable = true;
}

void GameManager::OnRewardFailedToLoad() {
  if (mFreeCoinsButton) mFreeCoinsButton->interactable = false;
}

void GameManager::OnRewardedCoins(int /*coins*/) {
  DisplayRewardedCoins();  // the scene's reward is fixed, whatever the advert reports
}

void GameManager::DisplayRewardedCoins() {
  SlideIn(mRewardCoinsWindow, kPanelAbove);
  mScreenID = ScreenID::RewardCoins;
}

void GameManager::CloseRewardedCoins() {
  // The coins are added when the slide ends, and the window is hidden with them, so a later close
  // stops here and can't pay the same reward again.
  if (!mRewardCoinsWindow || !mRewardCoinsWindow->activeSelf()) return;
  engine::WeakRef<GameManager> weak(this);
  SlideOutThen(mRewardCoinsWindow, kPanelTween, [weak] {
    GameManager* game = weak.get();
    if (!game) return;
    game->Coins += kRewardVideoCoins;
    if (HasStore()) PlayerProfile::SetCoins(game->Coins);
    game->RefreshCoinLabels();
    HideWindow(game->mRewardCoinsWindow);
  });
}

void GameManager::OnShowInterstitial() {
  DialogBox::ShowLoadingScreen("Loading Ad");
  CurrentAdvertService().ShowInterstitial([](bool) { DialogBox::HideLoadingScreen(); });
}

void GameManager::OnLuckyDraw() {
  mScreenID = ScreenID::LuckyDraw;
  SlideIn(mLuckyDrawWindow, kPanelAbove);
}

void GameManager::CloseLuckyDraw() {
  HideWindow(mLuckyDrawWindow);
}

void GameManager::ResetGame() {
  OnShowInterstitial();
  network().Disconnect();
  engine::Engine& e = engine();
  if (e.HasScene(firstSceneName))
    e.LoadScene(firstSceneName);
  else if (e.HasScene(std::string(Game::IntroScene)))
    e.LoadScene(std::string(Game::IntroScene));
}

// Slides the panel out and then runs the step; hiding the panel is left to that step. Earlier
// tweens on the panel are killed first so that two don't fight over its position. A missing panel
// runs the step at once, so what depends on it still happens.
void GameManager::SlideOutThen(engine::GameObject* panel, float seconds,
                               std::function<void()> then) {
  if (!panel) {
    if (then) then();
    return;
  }
  auto& t = panel->transform();
  engine::CurrentTweenManager().KillTarget(&t);
  engine::TweenTo<engine::Vec3>([&t] { return t.localPosition; },
                                [&t](engine::Vec3 p) { t.localPosition = p; }, kPanelAbove, seconds)
      .SetTarget(&t)
      .OnComplete(std::move(then));
}

// --- the scene start ---------------------------------------------------------------------------

void GameManager::ResetScreens() {
  HideTableUI();
  for (auto* panel : {mGameScreen, mTableSelection, mLuckyDrawWindow, mProfileWindow,
                      mNoInternetScreen, mNotEnoughCoinsWindow, mRewardCoinsWindow})
    HideWindow(panel);
  // No table is chosen yet: a second later CloseLoadingScreen reads the title scene's choices and
  // starts the matching kind of game.
  Invoke("CloseLoadingScreen", 1.f, [this] { CloseLoadingScreen(); });
}

void GameManager::CloseLoadingScreen() {
  DialogBox::HideLoadingScreen();
  // A seat count other than 3 or 4 gives two seats. The mode and the stake are set before the
  // branches because AIModeTableSelected needs both.
  mMode = ModeForSeats(Game::NoOfPlayers == 4 ? 4 : Game::NoOfPlayers == 3 ? 3 : 2);
  mTableChipsBet = Game::BetAmtForGame;
  // An online match wins if both flags are set; with neither, the table is private.
  if (Game::FindOnlineMatch) {
    mIsAIMode = false;
    network().OnPlayOnlineMatch();
  } else if (Game::PlayWithBots) {
    // OnPlayOffline would open a private room instead of dealing if this were still set.
    mPrivateRoom = false;
    mIsAIMode = true;
    AIModeTableSelected();
  } else {
    mPrivateRoom = true;
    network().OnPrivateTable();
  }
}

void GameManager::NoInternetFound() {
  mScreenID = ScreenID::NoInternet;
  isGameScreen = false;
  SlideIn(mNoInternetScreen, {0, -1000, 0});
}

}  // namespace bluff

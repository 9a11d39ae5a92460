// The scene start from the title scene's hand-over, the seat count and stake choice, the stake
// taken from the scene's balance and the wallet, the computer seats dressed, the seat layout by
// seat count, the pack dealt, and leaving the table.
#include "game/table/table_setup.h"

#include "engine/core/engine.h"
#include "engine/services/player_prefs.h"
#include "game/account/player_profile.h"
#include "game/common/game.h"
#include "game/table/computer_names.h"
#include "game/table/game_manager.h"
#include "game/table/table_panels.h"
#include "game/ui/dialog_box.h"

namespace bluff {

TableSetup::TableSetup(GameManager& game)
    : mGame(game),
      mTableStarted(game.onStarted.Subscribe([this] { OnTableStarted(); })),
      mPotChanged(game.onPotChanged.Subscribe([this] {
        // The table's balance is written to the profile only when a preferences store exists.
        ShowPot();
        // A private table's joiner has just paid the creator's stake.
        if (mPrivateRoom && engine::PlayerPrefs::store()) PlayerProfile::SetCoins(mGame.GetCoins());
        if (mPrivateRoom) RefreshCoinLabels();
      })) {}

void TableSetup::AttachPanels(const TableSetupPanels& panels) {
  mPanels = panels;
  if (engine::InputField* field = mPanels.mJoinRoomInputField) {
    // Both events run the same handler, so the join button is rechecked on each change and once
    // more when editing ends.
    mCodeEdited =
        field->onValueChanged.Subscribe([this](const std::string&) { OnJoinCodeEdited(); });
    mCodeEditEnded = field->onEndEdit.Subscribe([this](const std::string&) { OnJoinCodeEdited(); });
  }
}

// --- the scene start ---------------------------------------------------------------------------

void TableSetup::OnTableStarted() {
  // Without the hand-over flag nothing is loaded or hidden here, and the table stays as its
  // creator set it up.
  if (!mEnterFromHandOver) return;
  LoadProfile();
  RefreshCoinLabels();
  ResetScreens();
}

void TableSetup::ResetScreens() {
  mGame.scene().HideTableUI();
  for (auto* panel : {mGame.scene().mGameScreen, mPanels.mTableSelection, mPanels.mLuckyDrawWindow,
                      mPanels.mProfileWindow, mPanels.mNoInternetScreen,
                      mPanels.mNotEnoughCoinsWindow, mPanels.mRewardCoinsWindow})
    HideWindow(panel);
  Invoke("CloseLoadingScreen", 1.f, [this] { CloseLoadingScreen(); });
}

void TableSetup::CloseLoadingScreen() {
  DialogBox::HideLoadingScreen();
  // A count other than 3 or 4 falls back to two seats. Mode and stake are set before the branches
  // because the paths below read them: AIModeTableSelected, for one, takes its stake from position
  // 0. An online match request wins over bots when both flags are set, and with neither set the
  // private table screen opens.
  mGame.SetMode(ModeForSeats(Game::NoOfPlayers == 4 ? 4 : Game::NoOfPlayers == 3 ? 3 : 2));
  mGame.SetSeatStake(0, Game::BetAmtForGame);
  if (Game::FindOnlineMatch) {
    mGame.SetAIMode(false);
    OnPlayOnlineMatch();
  } else if (Game::PlayWithBots) {
    mPrivateRoom = false;
    mGame.SetAIMode(true);
    AIModeTableSelected();
  } else {
    OnPrivateTable();
  }
}

void TableSetup::NoInternetFound() {
  mScreenID = ScreenID::NoInternet;
  isGameScreen = false;
  SlideIn(mPanels.mNoInternetScreen, kPanelBelow);
}

void TableSetup::OnDestroy() {
  // Clears the host only while it is still this object, so a HUD that has taken over as host stays
  // registered.
  if (&mGame.host() == this) mGame.SetHost(nullptr);
}

// Only records the state; the result panel itself is not opened here.
void TableSetup::OnResultScreen() {
  mScreenID = ScreenID::Result;
  isGameScreen = false;
}

void TableSetup::ShowDisconnectedScreen() {
  // Nothing more comes from the room: no rematch is waited for, no table choice stays open.
  mScreenID = ScreenID::DisconnectedFromGame;
  isGameScreen = false;
  // Update runs FindingMatchTimer only while this is set, so clearing it keeps the matchmaking
  // timer from bringing in substitutes after the connection is gone.
  mFindingMatch = false;
  mPrivateWaiting = false;
  mRematchStage = RematchStage::None;
  for (auto* panel : {mGame.scene().mRematchWaitScreen, mPanels.mStopWaitingWindow,
                      mPanels.mFindingMatchScreen, mPanels.mLeaveMatchmakingWindow})
    HideWindow(panel);
}

// The connection is closed before the scene changes. The first scene is preferred, the intro scene
// is the fallback, and with neither registered no scene is loaded.
void TableSetup::ResetGame() {
  OnShowInterstitial();
  mGame.network().Disconnect();
  engine::Engine& e = engine();
  if (e.HasScene(firstSceneName))
    e.LoadScene(firstSceneName);
  else if (e.HasScene(std::string(Game::IntroScene)))
    e.LoadScene(std::string(Game::IntroScene));
}

// --- the seat count ------------------------------------------------------------------------------

void TableSetup::ChooseSeats(Mode mode, bool offline) {
  mGame.SetMode(mode);
  const auto& ticks = offline ? mPanels.mSeatTicks_AI : mPanels.mSeatTicks;
  for (size_t i = 0; i < ticks.size(); ++i) {
    engine::Image* tick = ticks[i];
    if (!tick) continue;
    // The tick's index is compared with the numeric value of the mode, so the tick arrays must
    // keep the order of the Mode enum.
    const bool chosen = static_cast<int>(i) == static_cast<int>(mode);
    tick->gameObject()->SetActive(chosen);
    if (chosen) StartRoutine(FillTick(tick));
  }
}

// Sets the fill to 0, 0.2 and so on up to 1 in six steps with a frame between them. The image is
// looked up again at each step because it may be destroyed while the routine waits.
engine::Routine TableSetup::FillTick(engine::Image* tick) {
  engine::WeakRef<engine::Image> weak(tick);
  for (int step = 0; step <= 5; ++step) {
    if (engine::Image* image = weak.get()) image->SetFillAmount(0.2f * static_cast<float>(step));
    if (step < 5) co_await engine::NextFrame();
  }
}

// --- choosing a table --------------------------------------------------------------------------

void TableSetup::OnSelectNumberOfPlayers() {
  if (!Game::isConnectedToInternet()) {
    NoInternetFound();
    return;
  }
  // These two flags decide what OnTableSelected does later: a private room is created, an online
  // match is searched for, or an offline match starts. Without internet the method returns earlier
  // and leaves them unchanged.
  mPrivateRoom = false;
  mGame.SetAIMode(false);
  ShowWindow(mPanels.mSelectNoOfPlayers);
  HideWindow(mPanels.mSelectNoOfPlayers_AI);
  SlideIn(mPanels.mTableSelection, kPanelAbove);
}

void TableSetup::OnSelectNoOfPlayers_AI() {
  mScreenID = ScreenID::TableSettings;
  isGameScreen = false;
  HideWindow(mPanels.mSelectNoOfPlayers);
  ShowWindow(mPanels.mSelectNoOfPlayers_AI);
  SlideIn(mPanels.mTableSelection, kPanelAbove);
  mPrivateRoom = false;
  mGame.SetAIMode(true);
}

// Leaving the table choice, by its close button or by the back key (which calls this too): the
// whole panel goes, and the app's first scene leads back to the title.
void TableSetup::OnCloseSelectNoOfPlayers() {
  HideWindow(mPanels.mTableSelection);
  engine::Engine& e = engine();
  if (e.HasScene(firstSceneName)) e.LoadScene(firstSceneName);
}

void TableSetup::OnSelectTable() {
  mScreenID = ScreenID::TableSettings;
  isGameScreen = false;
  SlideIn(mPanels.mTableSelection, kPanelRight);
}

void TableSetup::NotEnoughCoins() {
  ShowWindow(mPanels.mNotEnoughCoinsWindow);
  SlideIn(
      mPanels.mNotEnoughCoinsDialog ? mPanels.mNotEnoughCoinsDialog : mPanels.mNotEnoughCoinsWindow,
      kPanelRight);
}

// The window stays active until the slide has ended, otherwise the animation would not be seen.
// The callback holds a weak reference because the window may be gone by then.
void TableSetup::CloseNotEnoughCoins() {
  engine::GameObject* window = mPanels.mNotEnoughCoinsWindow;
  engine::WeakRef<engine::GameObject> weak(window);
  SlideOutThen(mPanels.mNotEnoughCoinsDialog ? mPanels.mNotEnoughCoinsDialog : window, kPanelTween,
               [weak] {
                 if (auto* w = weak.get()) w->SetActive(false);
               });
}

// Takes one seat's stake from the balance but shows the whole pot: a stake of 50 at three seats
// costs 50 and the label reads 150. It fills positions 1 to 3 only, so the caller must already
// have set position 0.
void TableSetup::TakeStake(int stake) {
  mGame.SetCoins(mGame.GetCoins() - stake);
  mBetAmount = stake * mGame.GetMaxPlayers();
  if (mPanels.mBetLabel) mPanels.mBetLabel->text = "Bet: " + std::to_string(mBetAmount);
  if (engine::PlayerPrefs::store()) PlayerProfile::SetCoins(mGame.GetCoins());
  for (int index = 1; index < 4; ++index) mGame.SetSeatStake(index, stake);
  RefreshCoinLabels();
  mWalletCharged = false;  // a new table: the wallet pays its stake once
}

void TableSetup::OnTableSelected(int stake) {
  // A balance equal to the stake is enough: 50 coins cover a stake of 50 and leave 0. A negative
  // stake is refused too, since subtracting it would add coins.
  if (stake < 0 || mGame.GetCoins() - stake < 0) {
    NotEnoughCoins();
    return;
  }
  // Stored before the branches because the private and online paths read it from position 0 later.
  // Those paths pay when the match starts, in StartOnlineMatch; only the offline path pays here.
  mGame.SetSeatStake(0, stake);
  if (mPrivateRoom) {
    OnCreatePrivateRoom();
    return;
  }
  if (!mGame.IsAIMode()) {
    OnPlayOnlineMatch();
    return;
  }
  TakeStake(stake);
  OnPlayOffline();  // its StartGame clears the last match's end
}

void TableSetup::AIModeTableSelected() {
  TakeStake(mGame.StakeAt(0));
  OnPlayOffline();
}

// The private flag and AI mode are set first so that OnTableSelected falls through to its offline
// branch.
void TableSetup::StartGameImmediately_PlayOffline() {
  mPrivateRoom = false;
  mGame.SetAIMode(true);
  mGame.SetMode(Mode::TwoPlayer);
  OnTableSelected(kQuickStartStake);
}

// Shared by the offline and online starts. The back button is made interactable as well as active,
// since an earlier screen may have left it disabled.
void TableSetup::ShowTable() {
  mScreenID = ScreenID::Game;
  isGameScreen = true;
  if (engine::GameObject* back = mGame.scene().mBackButton) {
    back->SetActive(true);
    if (auto* button = back->GetComponent<engine::Button>()) button->interactable = true;
  }
}

void TableSetup::OnPlayOffline() {
  if (mPrivateRoom) {
    OnCreatePrivateRoom();
    return;
  }
  ShowTable();
  HideWindow(mPanels.mTableSelection);
  mRematchStage = RematchStage::None;
  mWantsRematch = {};
  // The wallet is charged through the host, apart from the scene balance that TakeStake lowers.
  // TakeStake clears the flag, so calling this again without it does not charge the wallet twice.
  if (!mWalletCharged) {
    mWalletCharged = true;
    mGame.host().TakeFromWallet(mGame.StakeAt(0));
  }
  ShowWindow(mGame.scene().mGameScreen);
  SetOfflineTableSettings();
  if (Deck* deck = mGame.scene().mDeck) {
    if (!deck->mCards.empty()) deck->Destroy();  // a table played before: a fresh pack
    // The pack is rebuilt and shuffled before StartGame, so the match never begins with the cards
    // of the previous one.
    deck->Init();
    deck->Shuffle();
  }
  mGame.StartGame();
}

// --- the seats -------------------------------------------------------------------------------

void TableSetup::ApplySeatLayout() {
  const TableScene& scene = mGame.scene();
  const auto& seatObjects = mPanels.mSeatObjects;
  auto place = [](engine::GameObject* object) -> engine::Vec3& {
    return object->transform().localPosition;
  };
  auto markerObject = [](PlayerBluff* marker) { return marker ? marker->gameObject() : nullptr; };
  // Home places are read once, before anything has been moved. Reading them on a later layout
  // would take shifted places for home, and the seats would drift with each change of seat count.
  if (!mHomePlaces.taken) {
    mHomePlaces.taken = true;
    for (size_t i = 0; i < 4; ++i) {
      if (seatObjects[i]) mHomePlaces.seats[i] = place(seatObjects[i]);
      if (auto* c = markerObject(scene.mPlayerBluffs[i])) mHomePlaces.claims[i] = place(c);
      if (auto* p = markerObject(scene.mPlayerPasses[i])) mHomePlaces.passes[i] = place(p);
    }
  }
  // Every position back home, then moved to where its hand sits for this seat count.
  for (size_t i = 0; i < 4; ++i) {
    if (seatObjects[i]) {
      place(seatObjects[i]) = mHomePlaces.seats[i];
      // Positions at or past the seat count are hidden: with three seats, index 3 goes.
      seatObjects[i]->SetActive(static_cast<int>(i) < mGame.GetMaxPlayers());
    }
    if (auto* c = markerObject(scene.mPlayerBluffs[i])) place(c) = mHomePlaces.claims[i];
    if (auto* p = markerObject(scene.mPlayerPasses[i])) place(p) = mHomePlaces.passes[i];
  }
  // Copies from the saved home places, not from the live ones, so the result does not depend on
  // what has already moved.
  auto moveTo = [&](size_t position, size_t homeOf) {
    if (seatObjects[position]) place(seatObjects[position]) = mHomePlaces.seats[homeOf];
    if (auto* c = markerObject(scene.mPlayerBluffs[position]))
      place(c) = mHomePlaces.claims[homeOf];
    if (auto* p = markerObject(scene.mPlayerPasses[position]))
      place(p) = mHomePlaces.passes[homeOf];
  };
  switch (mGame.mode()) {
    case Mode::FourPlayer:
      // With four seats every seat stays at home; only the claim and pass markers of index 2 move,
      // both to the same spot.
      if (auto* c = markerObject(scene.mPlayerBluffs[2])) place(c) = kFourSeatMarkerPlace;
      if (auto* p = markerObject(scene.mPlayerPasses[2])) place(p) = kFourSeatMarkerPlace;
      break;
    case Mode::ThreePlayer:
      // Index 3 is hidden at three seats, so its place is free.
      moveTo(2, 3);  // position 3 plays from the right-hand place
      break;
    case Mode::TwoPlayer:
      moveTo(1, 2);  // the opponent plays from the top
      break;
  }
}

void TableSetup::SetOfflineTableSettings() {
  if (!mGame.IsFakeMultiplayer())
    for (engine::Image* timer : mGame.scene().mPlayerTimersImage)
      if (timer) timer->gameObject()->SetActive(false);  // offline turns have no timer
  ApplySeatLayout();
  LoadLocalInformation();
  // An online table with substitutes is not dressed here. When TriggerFakeMultiplayer finds the
  // player alone it turns AI mode on first, so this check lets it pass; the seats get random names
  // here and that method then replaces them with the substitute records.
  if (mGame.IsFakeMultiplayer() && mGame.IsOnline()) return;
  engine::Random& random = engine().random();
  const int n = mGame.GetMaxPlayers();
  if (n > 1)
    DressComputerSeat(1, random.Range(kGirlsAvatarFirst, kGirlsAvatarLast + 1), GetGirlsName());
  if (n > 2)
    DressComputerSeat(2, random.Range(kBoysAvatarFirst, kBoysAvatarLast + 1), GetBoysName());
  if (n > 3)
    DressComputerSeat(3, random.Range(kGirlsAvatarFirst, kGirlsAvatarLast + 1), GetGirlsName1());
}

void TableSetup::DressComputerSeat(int index, int avatar, const std::string& name) {
  const auto i = static_cast<size_t>(index);
  // Each computer seat matches the local stake, so GetTableCoins adds up to the stake times the
  // seat count, the same figure TakeStake shows.
  mGame.SetSeatStake(index, mGame.StakeAt(0));
  if (engine::Image* picture = mGame.scene().mProfileSprites[i])
    picture->sprite = AvatarSprite(avatar);
  if (engine::Text* label = mGame.scene().mProfileNames[i]) label->text = name;
}

}  // namespace bluff

// The title scene's three tables (online, offline, private): their stored seats and stakes, the
// panel that edits one, the notice panels, and the start of a match.
#include <string>

#include "engine/core/engine.h"
#include "engine/services/player_prefs.h"
#include "engine/tween/tween.h"
#include "game/account/player_profile.h"
#include "game/common/game.h"
#include "game/scenes/intro_screen_ui_controller.h"
#include "game/ui/localization.h"

namespace bluff {
namespace {

using engine::PlayerPrefs;
using Table = IntroScreenUIController::Table;

// Keeps seats and stake for three tables and turns a chosen table into the Game fields that a
// match starts from. Each pair lives in PlayerPrefs and in member fields: HandleTableSettings
// loads the fields, OnTableSettingsSet writes both, and LoadGameScene reads the fields. The panels
// share one tween and one sliding flag, so starting a slide replaces the one in progress. Opening
// a panel hides the title panel, and closing it brings the title panel back.
std::string SeatsKey(Table table) {
  return "Table" + std::to_string(static_cast<int>(table) + 1) + "NOP";
}
std::string StakeKey(Table table) {
  return "Table" + std::to_string(static_cast<int>(table) + 1) + "Coins";
}
constexpr Table kTables[] = {Table::Online, Table::Offline, Table::Private};

// The enumerators count from 0 and the smallest table has two seats, so ThreePlayer, with value 1,
// gives 3.
int SeatsOf(IntroScreenUIController::Mode mode) {
  return static_cast<int>(mode) + 2;
}

}  // namespace

// Returns 0 when nothing is stored, which EnsureStoredTableDefaults takes as unset.
int IntroScreenUIController::StoredSeats(Table table) {
  return PlayerPrefs::GetInt(SeatsKey(table), 0);
}
int IntroScreenUIController::StoredStake(Table table) {
  return PlayerPrefs::GetInt(StakeKey(table), 0);
}

void IntroScreenUIController::EnsureStoredTableDefaults() {
  for (Table table : kTables) {
    // The pair is treated as one: seats 4 with stake 0 become 2 and 50, so the stored seats are
    // replaced as well.
    if (StoredSeats(table) != 0 && StoredStake(table) != 0) continue;
    PlayerPrefs::SetInt(SeatsKey(table), kDefaultSeats);
    PlayerPrefs::SetInt(StakeKey(table), kDefaultStake);
  }
}

void IntroScreenUIController::HandleTableSettings() {
  // Has to run before the reads below, or a first start would load zeros into the fields and
  // labels.
  EnsureStoredTableDefaults();
  mPlayOnlineNoOfPlayers = StoredSeats(Table::Online);
  mPlayOnlineCoins = StoredStake(Table::Online);
  mPlayOfflineNoOfPlayers = StoredSeats(Table::Offline);
  mPlayOfflineCoins = StoredStake(Table::Offline);
  mPrivateTableNoOfPlayers = StoredSeats(Table::Private);
  mPrivateTableCoins = StoredStake(Table::Private);
  for (Table table : kTables) {
    const auto i = static_cast<size_t>(table);
    if (mCoinsTextLabel[i]) mCoinsTextLabel[i]->text = std::to_string(StoredStake(table));
    if (mNumberOfPlayersLabel[i])
      mNumberOfPlayersLabel[i]->text = std::to_string(StoredSeats(table));
  }
}

void IntroScreenUIController::OpenTablePanel(Table table) {
  if (mTitleScreen) mTitleScreen->SetActive(false);
  SlideInNotice(mTableScreen);
  // Exactly one flag is true afterwards; OnTableSettingsSet uses them to find the table being
  // edited.
  mPlayOnlineFlag = table == Table::Online;
  mPlayOfflineFlag = table == Table::Offline;
  mPrivateTableFlag = table == Table::Private;
  // Ticks the stored seat count. Values other than 2 and 3 select four seats.
  const int seats = StoredSeats(table);
  if (seats == 3)
    On3PlayerMode();
  else if (seats == 2)
    On2PlayerMode();
  else
    On4PlayerMode();
}

void IntroScreenUIController::ChooseMode(Mode mode) {
  mMode = mode;
  for (size_t i = 0; i < mModeTicks.size(); ++i)
    if (mModeTicks[i]) mModeTicks[i]->SetActive(static_cast<int>(i) == static_cast<int>(mode));
  engine::Image* tick = mModeTickImages[static_cast<size_t>(mode)];
  if (!tick) return;
  // Empties the tick, then fills it by 0.2 in each of five frames: 0.2, 0.4 and so on up to about
  // 1.
  tick->SetFillAmount(0);
  engine::WeakRef<engine::Image> weak(tick);
  // The weak reference is passed as a parameter because a coroutine keeps its parameters, whereas
  // captures would end with the temporary lambda. Each frame tests whether the image still exists.
  StartRoutine([](engine::WeakRef<engine::Image> image) -> engine::Routine {
    for (int step = 0; step < 5; ++step) {
      if (engine::Image* i = image.get()) i->SetFillAmount(i->fillAmount + 0.2f);
      co_await engine::NextFrame();
    }
  }(weak));
}

void IntroScreenUIController::OnTableSettingsSet(int coins) {
  Game::NoOfPlayers = SeatsOf(mMode);
  // A stake of 0 becomes 50 for the match fields, while the label, the member and the preference
  // take the value as given.
  Game::BetAmtForGame = coins == 0 ? kDefaultStake : coins;
  // Private is what remains when neither of the other two flags is set.
  const Table table = mPlayOnlineFlag    ? Table::Online
                      : mPlayOfflineFlag ? Table::Offline
                                         : Table::Private;
  const auto i = static_cast<size_t>(table);
  if (mCoinsTextLabel[i]) mCoinsTextLabel[i]->text = std::to_string(coins);
  if (mNumberOfPlayersLabel[i]) mNumberOfPlayersLabel[i]->text = std::to_string(Game::NoOfPlayers);
  int& seatsField = table == Table::Online    ? mPlayOnlineNoOfPlayers
                    : table == Table::Offline ? mPlayOfflineNoOfPlayers
                                              : mPrivateTableNoOfPlayers;
  int& stakeField = table == Table::Online    ? mPlayOnlineCoins
                    : table == Table::Offline ? mPlayOfflineCoins
                                              : mPrivateTableCoins;
  // Updated together with the preferences below: LoadGameScene reads these fields, and
  // OpenTablePanel reads the stored values.
  seatsField = Game::NoOfPlayers;
  stakeField = coins;
  PlayerPrefs::SetInt(SeatsKey(table), Game::NoOfPlayers);
  PlayerPrefs::SetInt(StakeKey(table), coins);
  SlideOutNotice(mTableScreen);
}

void IntroScreenUIController::CloseTableSettings() {
  panel_tween_.Kill();
  // The stopped slide would have cleared this flag on completion. Left set, it would make
  // HandleBack ignore the back key.
  slidingPanel_ = false;
  if (mTableScreen) mTableScreen->SetActive(false);
  if (mTitleScreen) {
    mTitleScreen->SetActive(true);
    // The title panel may have been stopped on its way in, so it is put straight to its resting
    // place.
    mTitleScreen->transform().localPosition = VectZero;
  }
}

// Index 0 is the online table, 1 plays with bots, and other values start a private table with
// friends. The Game fields are filled before the checks, since the coin check needs the stake; a
// refused start therefore leaves them changed.
void IntroScreenUIController::LoadGameScene(int index) {
  Game::FindOnlineMatch = index == 0;
  Game::PlayWithBots = index == 1;
  Game::PlayWithFriends = index != 0 && index != 1;
  if (index == 1) {
    Game::NoOfPlayers = mPlayOfflineNoOfPlayers;
    Game::BetAmtForGame = mPlayOfflineCoins;
  } else {
    Game::NoOfPlayers = index == 0 ? mPlayOnlineNoOfPlayers : mPrivateTableNoOfPlayers;
    const int stake = index == 0 ? mPlayOnlineCoins : mPrivateTableCoins;
    Game::BetAmtForGame = stake == 0 ? kDefaultStake : stake;
  }
  // The bot table is exempt, so it can be started without a connection.
  if (index != 1 && (!Game::isConnectedToInternet() || Game::playingOffline)) {
    NoInternetFound();
    return;
  }
  // A stake equal to the whole balance is allowed: 50 coins are enough for a stake of 50, and 49
  // bring up the notice.
  if (PlayerProfile::totalCoins() < Game::BetAmtForGame) {
    NotEnoughCoins();
    return;
  }
  engine::Engine& e = engine();
  // The order matters: the first load replaces the current scenes, and the second adds the HUD to
  // the game scene.
  e.LoadScene(std::string(Game::GameScene), engine::LoadSceneMode::Single);
  e.LoadScene(std::string(Game::GameSceneHUD), engine::LoadSceneMode::Additive);
}

void IntroScreenUIController::AddCoinsForTesting(int amount) {
  PlayerProfile::AddCoins(amount);
}

// --- panel slides --------------------------------------------------------------------------------

void IntroScreenUIController::SlidePanel(engine::GameObject* panel, engine::Vec3 to,
                                         std::function<void()> then) {
  engine::WeakRef<engine::GameObject> weak(panel);
  // All panels share this handle, so a new slide takes over from a running one.
  panel_tween_.Kill();
  slidingPanel_ = true;
  panel_tween_ =
      engine::TweenTo<engine::Vec3>(
          [weak] { return weak.get() ? weak.get()->transform().localPosition : VectZero; },
          [weak](engine::Vec3 v) {
            if (engine::GameObject* o = weak.get()) o->transform().localPosition = v;
          },
          to, kPanelSlideTime)
          .SetTarget(this)
          .OnComplete([this, then = std::move(then)] {
            // Cleared before the follow-up runs, because that may start the next slide and set the
            // flag again; the other order would wipe out the new value.
            slidingPanel_ = false;
            if (then) then();
          });
}

void IntroScreenUIController::SlideInNotice(engine::GameObject* panel) {
  if (!panel) return;
  // A notice hides the title panel here; for the table panel OpenTablePanel has already done so.
  if (panel != mTableScreen && panel != mTitleScreen && mTitleScreen)
    mTitleScreen->SetActive(false);
  panel->SetActive(true);
  // Starts 1000 units below the resting place, at (0, -1000, 0), and moves up to zero.
  panel->transform().localPosition = VectZero - VectBluffWindow2;
  SlidePanel(panel, VectZero, {});
}

// The table panel leaves downwards and a notice upwards; then the title panel comes back.
void IntroScreenUIController::SlideOutNotice(engine::GameObject* panel) {
  if (!panel) return;
  const engine::Vec3 exit = panel == mTableScreen ? VectZero - VectBluffWindow2 : VectBluffWindow2;
  engine::WeakRef<engine::GameObject> weak(panel);
  SlidePanel(panel, exit, [this, weak] {
    // Hidden only after the slide has ended, so the panel stays visible on its way out. The title
    // panel then slides in from below.
    if (engine::GameObject* o = weak.get()) o->SetActive(false);
    SlideInNotice(mTitleScreen);
  });
}

}  // namespace bluff

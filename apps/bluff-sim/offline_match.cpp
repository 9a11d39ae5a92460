/*
 * Plays one seeded match in the real game scene and audits it. The prefs store and the game's
 * settings are put in place before the scene loads; then each pass of the loop lets the touch
 * player act, steps the driver a frame and checks the invariants. After the loop the figures are
 * gathered, and the declared winner and both balances are checked against the stake.
 */
#include "offline_match.h"

#include <vector>

#include "engine/core/engine.h"
#include "engine/services/player_prefs.h"
#include "engine/services/prefs_store.h"
#include "engine/ui/event_system.h"
#include "game/account/player_profile.h"
#include "game/common/game.h"
#include "game/scenes/game_scene.h"
#include "platform/headless/headless_driver.h"
#include "game/table/table_invariants.h"
#include "touch_player.h"

namespace bluff::sim {
namespace {

constexpr double kAfterResult = 3;  // watched after the result: nothing may be paid twice

}  // namespace

MatchReport PlayOfflineMatch(const MatchConfig& config) {
  MatchReport report;
  report.seed = config.seed;
  // Only the first failure is kept, so later checks may call this freely without hiding the
  // original cause.
  auto fail = [&](const std::string& what, double at) {
    if (!report.violation) report.violation = what + " (game time " + std::to_string(at) + " s)";
  };

  // `scoped` is given the address of `prefs`, so `prefs` is declared first and destroyed last.
  engine::PrefsStore prefs(config.prefsFile);
  engine::ScopedPrefsStore scoped(&prefs);
  Game::ResetForNewRun();
  Game::PlayWithBots = true;
  Game::NoOfPlayers = config.seats;
  Game::BetAmtForGame = config.stake;

  engine::Engine engine(config.seed);
  platform::HeadlessDriver driver(engine);
  // Offline turns have no timer, so nothing needs a frame between timed events: long jumps.
  driver.SetFastForward(true, 10.f);
  engine::EventSystem events;
  events.Install(engine);
  RegisterGameScene(engine);
  engine.LoadSceneNow(kGameSceneName);
  GameManager* game = engine.FindObjectOfType<GameManager>();
  if (!game) {
    report.violation = "the game scene has no table";
    return report;
  }

  // A list rather than a single seat, so a result declared twice shows up as two winners.
  std::vector<Turn> winners;
  engine::Subscription results =
      game->onResultDeclared.Subscribe([&](Turn seat) { winners.push_back(seat); });
  TableInvariants invariants(*game);
  // Multiplying by an odd number modulo 2^64 gives different match seeds different player seeds;
  // seed 0 gives 1.
  TouchPlayer player(*game, events, config.seed * 0x9E3779B97F4A7C15ull + 1);

  // Both balances must be read after this step, or the grant would look like winnings in the
  // checks at the end.
  driver.Step();  // the scene starts: the first-run balance is granted
  const int coinsBefore = game->Coins;
  const int walletBefore = PlayerProfile::totalCoins();
  bool started = false;
  double resultAt = -1;
  // Running out of time is not reported here: with no result declared, the winner count below
  // fails with 0 winners.
  while (engine.time() < config.timeLimit) {
    player.Act();
    driver.Step();
    if (auto broken = invariants.Check(engine.time())) {
      fail(*broken, engine.time());
      break;
    }
    // Latched, because mIsInMatch may be false again by the time the loop ends.
    started = started || game->mIsInMatch;
    // Only the first frame with a result sets the time: declared at 100 s, the match is watched
    // until the first frame at or after 103 s.
    if (game->IsResultDeclared() && resultAt < 0) resultAt = engine.time();
    if (resultAt >= 0 && engine.time() - resultAt >= kAfterResult) break;
  }
  // Filled in before the early returns below, so a match that broke a rule still reports its
  // figures.
  report.gameSeconds = engine.time();
  report.frames = driver.framesRun();
  report.turns = invariants.turns();
  const auto& computer = game->scene().mAIManager->moves();
  report.lays = computer.lays + player.lays();
  report.calls = computer.calls + player.calls();
  report.passes = computer.passes + player.passes();
  report.missedTaps = player.missedTaps();
  // A broken invariant stopped the match midway, so the winner and balance checks don't apply.
  if (report.violation) return report;

  if (!started) fail("the match never went live", engine.time());
  if (winners.size() != 1)
    fail(std::to_string(winners.size()) + " winners declared", engine.time());
  if (winners.empty()) return report;
  report.winnerPosition = game->PositionIndexOf(winners.front());
  const int stake = config.stake;
  const int pot = stake * config.seats;
  const bool localWon = report.winnerPosition == 0;
  // With 4 seats at stake 100 the pot is 400: a local win leaves the balance 300 up, a loss 100
  // down.
  const int coinsExpected = coinsBefore - stake + (localWon ? pot : 0);
  if (game->Coins != coinsExpected)
    fail("the scene balance is " + std::to_string(game->Coins) + ", expected " +
             std::to_string(coinsExpected),
         engine.time());
  // The wallet is compared with its own starting value, so a payment that reached only one of the
  // two balances is caught.
  const int walletExpected = walletBefore - stake + (localWon ? pot : 0);
  if (PlayerProfile::totalCoins() != walletExpected)
    fail("the wallet holds " + std::to_string(PlayerProfile::totalCoins()) + ", expected " +
             std::to_string(walletExpected),
         engine.time());
  return report;
}

}  // namespace bluff::sim

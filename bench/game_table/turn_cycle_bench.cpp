// Cost of turns at a whole table on the fake clock (fast-forward), the way tests and simulations
// run them: a lay with its claim, the settling of the cards in the centre, and the next turn.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/services/player_prefs.h"
#include "engine/services/prefs_store.h"
#include "game/scenes/game_scene.h"
#include "platform/headless/headless_driver.h"

namespace {

using bluff::Card;
using bluff::GameManager;
using bluff::Turn;

struct Table {
  engine::Engine engine{42};
  platform::HeadlessDriver driver{engine};
  engine::PrefsStore prefs{std::filesystem::temp_directory_path() / "bluff_table_bench.json"};
  engine::ScopedPrefsStore scoped{&prefs};
  GameManager* game = nullptr;

  explicit Table(int seats) {
    game = bluff::BuildGameTable();
    game->SetMode(bluff::ModeForSeats(seats));
    game->scene().mDeck->Init();
    game->scene().mDeck->Shuffle();
    game->StartGame();
    driver.SetFastForward(true, 0.25f);
    driver.Advance(4.5);
  }
  Card* First(engine::GameObject* hand) const { return hand->GetChild(0)->GetComponent<Card>(); }
  // The seat to act lays one card, claims (or follows) the rank, and the turn moves on; the
  // fake clock then runs until the cards have settled in the centre.
  void OneTurn() {
    const Turn seat = game->mCurrentTurn();
    if (game->isLocalTurn) {
      First(game->scene().mPlayer1Hand)->OnToggleCard();
      game->OnBluff();
      if (game->mGameState == bluff::GameState::OnBluffCards) game->OnSelectedBluff("K");
    } else {
      Card* card = First(game->GetCardParent(seat));
      const bool claimed = !game->mOpenCards().empty();
      game->OnRemoteBluff(bluff::ConvertOpenCardsToString({card}), claimed, seat);
      game->OnPlayerSelectedBluff(claimed ? game->mRoundBluffValue() : "K");
    }
    driver.Advance(1.0);
  }
  // Brings the pile back into play (a call's loser takes it) so the hands never run dry.
  void Recycle() {
    bluff::rules::TableState table = game->table();
    for (int seat = 0; seat < table.seats; ++seat) table.lives[static_cast<size_t>(seat)] = 3;
    game->RestoreTable(table);
    game->ShowOpenCards();
    game->OnOpen(false);
    driver.Advance(2.5);
  }
};

void BM_TurnCycle(benchmark::State& state) {
  Table table(static_cast<int>(state.range(0)));
  long long turns = 0;
  for (auto _ : state) {
    if (table.game->scene().mResultScreen->activeSelf()) {
      state.SkipWithError("the match ended");
      break;
    }
    table.OneTurn();
    if (++turns % 4 == 0) {
      state.PauseTiming();
      table.Recycle();
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["frames_per_turn"] = benchmark::Counter(
      static_cast<double>(table.driver.framesRun()) / static_cast<double>(turns + 1));
}
BENCHMARK(BM_TurnCycle)->Arg(2)->Arg(4);

}  // namespace

BENCHMARK_MAIN();

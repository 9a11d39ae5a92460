// The bots' seat: a touch player whose mind is the computer policy plays the local seat of whole
// offline matches in a whole headless game, on a fast clock. Its lays must be the computer's (one
// to three cards, a round's first one claiming a rank it holds), and the matches must end with
// every invariant kept.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/common/game.h"
#include "game/rules/computer_policy.h"
#include "game/table/game_manager.h"
#include "game/table/table_invariants.h"
#include "game_instance.h"
#include "touch_mind.h"
#include "touch_player.h"

namespace bluff::sim {
namespace {

class PolicyPlayer : public ::testing::TestWithParam<int> {
 protected:
  ~PolicyPlayer() override {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  const std::filesystem::path folder_ =
      std::filesystem::temp_directory_path() /
      ("bluff_policy_player_" + std::to_string(::getpid()) + "_" + std::to_string(GetParam()));
};

TEST_P(PolicyPlayer, LaysAsTheComputerDoesAndFinishesMatches) {
  const int seats = GetParam();
  for (uint64_t seed = 1; seed <= 4; ++seed) {
    GameInstance instance({.dataDir = folder_, .seed = seed, .texts = std::nullopt});
    Game::PlayWithBots = true;
    Game::NoOfPlayers = seats;
    Game::BetAmtForGame = 50;
    GameManager* game = instance.LoadGameScene();
    ASSERT_NE(game, nullptr);
    TouchPlayer player(*game, instance.events(), std::make_unique<PolicyMind>(*game, seed));
    player.SetThinkTime(0.5);
    TableInvariants invariants(*game);
    int localLays = 0;
    rules::CardList lastSeen;
    engine::Subscription watch = game->onTableChanged.Subscribe([&](bool) {
      const rules::TableState& table = game->table();
      if (table.lastLaySeat != ToInt(game->localSeat()) || table.lastLay == lastSeen) return;
      lastSeen = table.lastLay;
      ++localLays;
      EXPECT_GE(table.lastLay.size(), 1);
      EXPECT_LE(table.lastLay.size(), rules::kComputerMaxLay);
      if (table.pile.size() == table.lastLay.size()) {  // the round's first lay names its rank
        bool holds = false;
        for (rules::CardId uid : table.lastLay) holds = holds || table.ShowsClaim(uid);
        EXPECT_TRUE(holds) << "seed " << seed << ": claimed a rank it did not lay";
      }
    });
    bool over = false;
    engine::Subscription result = game->onResultDeclared.Subscribe([&](Turn) { over = true; });
    for (int frame = 0; frame < 200000 && !over; ++frame) {
      player.Act();
      instance.Frame(0.05f);
      const auto broken = invariants.Check(instance.engine().time());
      ASSERT_FALSE(broken) << seats << " seats, seed " << seed << ": " << *broken;
    }
    EXPECT_TRUE(over) << seats << " seats, seed " << seed << ": no result";
    EXPECT_GT(localLays, 0) << "the bot's seat never laid";
  }
}

INSTANTIATE_TEST_SUITE_P(Seats, PolicyPlayer, ::testing::Values(2, 3, 4));

}  // namespace
}  // namespace bluff::sim

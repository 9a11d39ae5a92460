// The pot, the result rows, the stored counters and the statistics panel.
#include "game/account/player_profile.h"
#include "table_fixture.h"

namespace bluff::testing {
namespace {

// Ends matches by declaring a winner and checks what follows: the pot, the result rows, the stored
// coins and the game counters. The pot is the stake times the seats, and a declaration closes the
// match, so a later one must change nothing. The statistics tests then cover the coins granted on
// a first run, the percentage worked out from the stored counters, and a win by an empty hand.
// Running coins and stored coins are separate values here, and they can differ.
struct PotCase {
  int seats;
  int stake;
  bool localWins;
  // A screen position, with 0 for the local player; it is also the index of the winner's result
  // row.
  int winnerIndex;
  // The won figure leaves out the winner's own stake, while the total is the whole pot: four seats
  // at 500 give 1500 and 2000.
  std::string winnerWon, winnerTotal;
  int coinsAfter;  // starting from 1000
};

class ResultRows : public TableTest, public ::testing::WithParamInterface<PotCase> {};

TEST_P(ResultRows, PotGoesToTheWinnerAndRowsShowIt) {
  const PotCase& c = GetParam();
  StartTable(c.seats, Turn::Turn1, true, c.stake);
  // Set after the table has started, so only the pot can change it: 1000 + 200 for a local win in
  // the first case, and still 1000 after a loss.
  game->SetCoins(1000);
  EXPECT_EQ(game->GetTableCoins(), c.stake * c.seats);
  if (c.localWins)
    game->DeclareLocalPlayerAsWinner("test", Turn::Turn1, c.seats);
  else
    game->DeclareRemotePlayerAsWinner("test", game->SeatAtPosition(c.winnerIndex), c.seats);
  Advance(1);
  ASSERT_TRUE(Shown(game->scene().mResultScreen));
  EXPECT_FALSE(Shown(game->scene().mGameScreen));
  EXPECT_TRUE(game->mEndGame);
  EXPECT_FALSE(game->mIsInMatch);
  EXPECT_EQ(game->Coins, c.coinsAfter);
  // SetCoins changed only the running count. The profile is written when the local player wins, so
  // after a loss it still holds the first-run coins.
  EXPECT_EQ(PlayerProfile::GetCoins(), c.localWins ? c.coinsAfter : GameManager::kFirstRunCoins);
  for (int r = 0; r < 4; ++r) {
    ResultHandler* row = game->scene().mResultRows[static_cast<size_t>(r)];
    ASSERT_EQ(row->gameObject()->activeSelf(), r < c.seats) << r;
    if (r >= c.seats) continue;
    EXPECT_EQ(row->mBetChipsLabel->text, std::to_string(c.stake));
    const bool winner = r == c.winnerIndex;
    EXPECT_EQ(row->mBetChipsWon->text, winner ? c.winnerWon : "0") << r;
    EXPECT_EQ(row->mTotal->text, winner ? c.winnerTotal : "0") << r;
    EXPECT_EQ(row->mGlowObject->activeSelf(), winner);
    EXPECT_EQ(row->mYouIndicator->activeSelf(), r == 0);
    EXPECT_EQ(row->mBackgroundImage->sprite,
              std::string(winner ? ResultHandler::kWinnerSprite : ResultHandler::kLoserSprite));
  }
  EXPECT_EQ(game->scene().mResultRows[0]->mResultHeader->text,
            c.localWins ? "YOU WON" : "YOU LOST");
  EXPECT_EQ(engine::PlayerPrefs::GetInt("GamesPlayed"), 1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("GamesWon"), c.localWins ? 1 : 0);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("GamesLost"), c.localWins ? 0 : 1);
  // A second declaration pays nothing and counts nothing.
  game->DeclareLocalPlayerAsWinner("again", Turn::Turn1, c.seats);
  // In the lost cases the second call names the local seat instead, so a payout would show here at
  // once.
  EXPECT_EQ(game->Coins, c.coinsAfter);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("GamesPlayed"), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ResultRows,
                         ::testing::Values(PotCase{2, 100, true, 0, "100", "200", 1200},
                                           PotCase{4, 500, false, 2, "1500", "2000", 1000},
                                           PotCase{3, 50, false, 1, "100", "150", 1000},
                                           PotCase{4, 500, true, 0, "1500", "2000", 3000}));

using StatsTest = TableTest;

TEST_F(StatsTest, FirstRunGrantsTheStartingCoinsOnce) {
  Frame();  // the table starts
  EXPECT_EQ(game->Coins, GameManager::kFirstRunCoins);
  EXPECT_EQ(engine::PlayerPrefs::GetString("DefaultCoins"), "Given");
  PlayerProfile::SetCoins(0);  // everything spent
  game->LoadCoins();
  // The stored mark, not the balance, tells a first run from a player who has spent everything, so
  // zero coins are not topped up again.
  EXPECT_EQ(game->Coins, 0);
  PlayerProfile::SetCoins(40);
  game->LoadCoins();
  EXPECT_EQ(game->GetCoins(), 40);
}

TEST_F(StatsTest, PanelShowsWholeNumberWinPercentage) {
  // The percentage is cut, not rounded: 2 of 3 is 66.67 and shows 66%. No games played gives 0%
  // rather than a division by zero.
  const std::vector<std::tuple<int, int, int, std::string>> cases = {
      {3, 2, 1, "66%"}, {0, 0, 0, "0%"}, {1, 1, 0, "100%"}, {7, 1, 6, "14%"}};
  for (const auto& [played, won, lost, shown] : cases) {
    engine::PlayerPrefs::SetInt("GamesPlayed", played);
    engine::PlayerPrefs::SetInt("GamesWon", won);
    engine::PlayerPrefs::SetInt("GamesLost", lost);
    game->scene().mStatsHandler->Refresh();
    EXPECT_EQ(game->scene().mStatsHandler->mWinPercentage->text, shown);
    EXPECT_EQ(game->scene().mStatsHandler->mGamesPlayed->text, std::to_string(played));
    EXPECT_EQ(game->scene().mStatsHandler->mGamesLost->text, std::to_string(lost));
  }
}

TEST_F(StatsTest, EmptyHandAtTheStartOfTheLocalTurnWins) {
  StartTable(2, Turn::Turn1);
  LocalLay(1, "K");
  // The hand is emptied after the lay, and the win is found only when the pass brings the turn
  // back to Turn1.
  KeepCards(Turn::Turn1, 0);
  RemotePass(Turn::Turn2);  // nobody may lay while a hand is empty
  EXPECT_TRUE(Shown(game->scene().mResultScreen));
  EXPECT_EQ(game->mWinnerTurn, Turn::Turn1);
}

}  // namespace
}  // namespace bluff::testing

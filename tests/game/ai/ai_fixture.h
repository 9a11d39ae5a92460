#pragma once
// The table with its computer player switched on, and helpers that shape hands before a move.
#include <algorithm>

#include "table_fixture.h"

namespace bluff::testing {

class ComputerTable : public TableTest {
 protected:
  ComputerTable() { game->SetAI(game->scene().mAIManager); }

  // A table dealt with the engine seeded, so that each seed is one replayable case.
  void StartSeeded(int seats, uint64_t seed, int stake = 100) {
    if (started_) {  // a fresh table for every case
      engine::GameObject::Destroy(game->gameObject());
      Frame();
      game = BuildGameTable();
      game->SetAI(game->scene().mAIManager);
      Frame();
    }
    started_ = true;
    engine().random().Seed(seed);
    StartTable(seats, Turn::Turn1, true, stake);
  }
  using TableTest::KeepCards;
  // All but `keep` cards of the hand shown in `hand` go out of play.
  void KeepCards(engine::GameObject* hand, int keep) {
    for (int seat = 0; seat < game->GetMaxPlayers(); ++seat)
      if (game->GetCardParent(ToTurn(seat)) == hand) return KeepCards(ToTurn(seat), keep);
    ADD_FAILURE() << "no seat holds that hand";
  }
  const AIManager::Moves& ComputerMoves() const { return game->scene().mAIManager->moves(); }
  bool CallWindowUp() const { return game->mGameState == GameState::OnOpen; }

 private:
  bool started_ = false;
};

}  // namespace bluff::testing

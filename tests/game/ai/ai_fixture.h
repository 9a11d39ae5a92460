#pragma once
// The table with its computer player switched on, and helpers that shape hands before a move.
#include <algorithm>

#include "table_fixture.h"

namespace bluff::testing {

class ComputerTable : public TableTest {
 protected:
  ComputerTable() { game->SetAI(game->mAIManager); }

  // A table dealt with the engine seeded, so that each seed is one replayable case.
  void StartSeeded(int seats, uint64_t seed, int stake = 100) {
    if (started_) {  // a fresh table for every case
      engine::GameObject::Destroy(game->gameObject());
      Frame();
      game = BuildGameTable();
      game->SetAI(game->mAIManager);
      Frame();
    }
    started_ = true;
    engine().random().Seed(seed);
    StartTable(seats, Turn::Turn1, true, stake);
  }
  // Puts all but `keep` cards of a hand back on the deck.
  void KeepCards(engine::GameObject* hand, size_t keep) {
    auto cards = CardsIn(hand);
    for (size_t i = keep; i < cards.size(); ++i) cards[i]->Reset(game->mDeck->gameObject(), false);
  }
  const AIManager::Moves& ComputerMoves() const { return game->mAIManager->moves(); }
  bool CallWindowUp() const { return game->mGameState == GameState::OnOpen; }

 private:
  bool started_ = false;
};

}  // namespace bluff::testing

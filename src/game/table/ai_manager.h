#pragma once
// The computer player: plays one seat's turn at a time through the same entry points a person
// uses (lay, claim, pass, call). The policy is simple and random: it never looks at its own cards
// to decide whether to call, and it lays random cards. Fixed delays make its turns look human.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "game/table/card.h"
#include "game/table/table_network.h"
#include "game/table/table_types.h"

namespace bluff {

class GameManager;

class AIManager : public engine::Behaviour, public ITableAI {
 public:
  static constexpr float kThinkTime = 3.f;  // from the turn's hand-over to the decision
  static constexpr float kPassDelay = 2.f;  // a pass arrives this much after the decision
  static constexpr float kPickDelay = 1.f;  // a call's pick comes after the window opens
  static constexpr float kFindHandDelay = 1.f;  // from the turn's start to finding the hand
  static constexpr int kMaxCardsPerLay = 3;

  GameManager* mGame = nullptr;
  engine::GameObject* mAIHandTransform = nullptr;  // hand of the seat being played
  Turn AiTurn = Turn::Other;
  std::vector<Card*> mAICards;  // that hand at the start of the turn
  int mIndex = 0;               // the slot picked when calling

  // What the computer seats did, for the simulator's figures.
  struct Moves {
    long long lays = 0, calls = 0, passes = 0;
  };
  const Moves& moves() const { return mMoves; }

  // The seam: a computer seat's turn began. Played once the match is live, if it goes on.
  void OnAITurn(GameManager& game) override;

  // Begins the computer's turn of `seat` with the cards in `hand`.
  void OnTurn(engine::GameObject* hand, Turn seat);
  // Resumes a seat taken over in the middle of its turn (a call window open, or a lay whose rank
  // is still to be chosen); any other phase waits for the ordinary turn start.
  void ContinueTurn();

 private:
  static constexpr const char* kDecideCall = "AITurnDecision";
  static constexpr const char* kPickCall = "AIPickSlot";
  static constexpr const char* kPassCall = "AIPass";

  engine::Random& r() const;
  bool MatchGoesOn() const;
  bool StillToAct() const;
  void CancelPending();
  engine::Routine PlayWhenLive(Turn seat);

  void Decide();
  void Lay();
  void Call();
  void PickSlotLater();
  void PickSlot();
  void Pass();

  Moves mMoves;
};

}  // namespace bluff

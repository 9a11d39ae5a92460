#pragma once
// The pack: builds the 48 cards, shuffles them with the engine's generator (so a seeded engine
// replays a match), and deals slices of twelve into hands as a timed sequence.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/math.h"
#include "game/table/card.h"
#include "game/table/table_types.h"

namespace bluff {

class GameManager;

class Deck : public engine::Behaviour {
 public:
  static constexpr float kDealStep = 0.1f;
  static constexpr float kDealSettle = 1.f;

  // Builds one card object under the given container.
  std::function<Card*(engine::GameObject*)> mCardPrefab = &Card::CreateObject;
  std::vector<Card*> mCards;
  engine::GameObject* mDeckLocation = nullptr;
  SuitPicture mSpadeSprite{"Spade", "Cards/suit_spade"};
  SuitPicture mHeartsSprite{"Heart", "Cards/suit_heart"};
  SuitPicture mDiamondSprite{"Diamond", "Cards/suit_diamond"};
  SuitPicture mClubSprite{"Club", "Cards/suit_club"};
  engine::Color mBlackColor{0.1f, 0.1f, 0.1f, 1};
  engine::Color mRedColor{0.8f, 0.1f, 0.1f, 1};
  engine::Behaviour* mLocalPlayerGrid = nullptr;
  engine::Behaviour* mRemotePlayerGrid = nullptr;
  engine::GameObject* mLocalHandMask = nullptr;
  engine::GameObject* mLocalScrollRect = nullptr;
  engine::GameObject* mWhiteImage = nullptr;
  GameManager* mGame = nullptr;

  void Init();
  void Shuffle();
  // Deals cards 12*slice to 12*slice+11 into the hand.
  void Distribute(int slice, engine::GameObject* hand, bool faceDown);
  // With the local hand's slice (localHand), its layout comes back on; the local hand is sorted.
  void HandleLocalPlayerGrid(int slice);
  void Destroy();

  void SetLocalGridEnabled(bool on);
  Card* FindByUID(int uid) const;
  // A card list in its message form (see ConvertOpenCardsToString); malformed entries, unknown
  // and repeated cards are skipped, and a list stops at a lay's six cards.
  std::vector<Card*> ParseCardList(const std::string& cards) const;

 private:
  engine::Routine DistributeSlice(int slice, engine::GameObject* hand, bool faceDown);
  mutable std::array<Card*, kPackSize> mByUID{};
};

// The message form of a card list: each card's uid followed by a comma ("12,7,33,").
std::string ConvertOpenCardsToString(const std::vector<Card*>& cards);

}  // namespace bluff

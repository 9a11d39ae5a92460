#pragma once
// One card of the pack: its identity (uid 0 to 47, the card's name on the wire), its shown rank,
// and the pictures that draw it. A card is in a hand exactly when it is a child of that hand.
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/math.h"
#include "game/table/table_widgets.h"

namespace bluff {

class Deck;

// A suit picture: its name (which names the cards too, "Spade-9") and its sprite.
struct SuitPicture {
  std::string name;
  std::string sprite;
};

class Card : public engine::Behaviour {
 public:
  static constexpr engine::Color ColorWhite{1, 1, 1, 1};
  static constexpr engine::Color ColorGrey{0.5f, 0.5f, 0.5f, 1};
  static constexpr float kSendTime = 0.5f;
  static constexpr float kResetTime = 1.f;
  static constexpr engine::Vec2 kSize{86, 120};

  // The standard card object: root (tap target) with front, suit, picture, value and back.
  static Card* CreateObject(engine::GameObject* parent);

  // Gives a fresh card its identity; overrideFlag deals it face down, overridePositionFlag resets
  // its position.
  void SetProperties(const SuitPicture& cardImage, int value, engine::Color color, Deck* deck,
                     int uid, bool overrideFlag, bool overridePositionFlag);
  // Another identity, without the value table (a client adopting the master's shuffled pack).
  void OverrideProperties(const std::string& name, const SuitPicture& cardImage,
                          const std::string& value, engine::Color color, Deck* deck, int uid);
  static std::string GetDisplayValue(int value);

  // Into a container, flying to it over 0.5 s. Returns the shown value.
  std::string SendTo(engine::GameObject* container);
  // Into a hand, the centre pile or the deck; cardBackFlag set = face up.
  void Reset(engine::GameObject* parent, bool cardBackFlag);
  // The tap handler.
  void OnToggleCard();

  bool IsFaceDown() const { return mCardBack && mCardBack->activeSelf(); }
  void ShowBack(bool shown) {
    if (mCardBack) mCardBack->SetActive(shown);
  }
  void SetTint(engine::Color color) {
    if (mCardFront) mCardFront->color = color;
  }
  engine::Color Tint() const { return mCardFront ? mCardFront->color : ColorWhite; }
  // Unselected and white, without touching the table's selection list.
  void ClearSelection() {
    mToggleFlag = false;
    SetTint(ColorWhite);
  }

  engine::Image* mHouseSprite = nullptr;
  engine::Image* mHouseSprite2 = nullptr;
  engine::Text* mCardValue = nullptr;
  engine::GameObject* mCardBack = nullptr;
  engine::Image* mCardFront = nullptr;
  std::string mValue;
  Deck* mDeck = nullptr;
  std::string JSprite = "Cards/court_J";
  std::string QSprite = "Cards/court_Q";
  std::string KSprite = "Cards/court_K";
  int mUID = -1;
  engine::Vec3 mVectScale{1, 1, 1};
  engine::Vec3 mVectOne{1, 1, 1};
  bool mToggleFlag = false;

 private:
  engine::Subscription mTap;
  void ApplyIdentity(const SuitPicture& cardImage, const std::string& value, engine::Color color,
                     Deck* deck, int uid);
  void FlyTo(engine::GameObject* container, float seconds);
  engine::Routine RearrangeLocalHand();
};

}  // namespace bluff

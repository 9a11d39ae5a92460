/*
 * Builds card objects, gives them an identity and moves them between containers. CreateObject
 * leaves a card without a deck, and taps on it do nothing until SetProperties or
 * OverrideProperties has run ApplyIdentity. SendTo and Reset change the parent at once and let the
 * picture fly after it, so code that asks which hand holds a card need not wait for the flight.
 * Taps go through OnToggleCard, which reports each selection to the game manager.
 */
#include "game/table/card.h"

#include "engine/tween/tween.h"
#include "game/table/deck.h"
#include "game/table/game_manager.h"
#include "game/table/table_panels.h"

namespace bluff {
namespace {

template <class T>
T* AddChild(engine::GameObject* parent, const char* name, engine::Vec2 size) {
  auto* child = engine::GameObject::Create(name, parent);
  child->transform().sizeDelta = size;
  auto* graphic = child->AddComponent<T>();
  // Parts ignore raycasts so that a tap reaches the front image on the root, beside the button.
  graphic->raycastTarget = false;
  return graphic;
}

}  // namespace

Card* Card::CreateObject(engine::GameObject* parent) {
  auto* root = engine::GameObject::Create("Card", parent);
  root->transform().sizeDelta = kSize;
  auto* card = root->AddComponent<Card>();
  card->mCardFront = root->AddComponent<engine::Image>();  // the face, and the tap target
  card->mTap =
      root->AddComponent<engine::Button>()->onClick.Subscribe([card] { card->OnToggleCard(); });
  // The face pictures carry suit, rank and court picture; these parts describe the card to the
  // call window and are not drawn over the face.
  auto* details = engine::GameObject::Create("Details", root);
  details->SetActive(false);
  card->mHouseSprite = AddChild<engine::Image>(details, "Suit", {24, 24});
  card->mHouseSprite2 = AddChild<engine::Image>(details, "Picture", {60, 80});
  card->mCardValue = AddChild<engine::Text>(details, "Value", {40, 30});
  auto* back = AddChild<engine::Image>(root, "Back", kSize);
  back->sprite = "Cards/back";
  card->mCardBack = back->gameObject();
  return card;
}

// Two neighbouring values share a rank: 7 / 2 picks entry 3. Values outside 0 to 11 are clamped,
// so 15 counts as 11 and picks entry 5.
std::string Card::GetDisplayValue(int value) {
  if (value < 0) value = 0;
  if (value > 11) value = 11;
  return std::string(kRanks[static_cast<size_t>(value / 2)]);
}

void Card::ApplyIdentity(const SuitPicture& cardImage, const std::string& value,
                         engine::Color color, Deck* deck, int uid) {
  mValue = value;
  mUID = uid;
  mDeck = deck;
  if (mHouseSprite) mHouseSprite->sprite = cardImage.sprite;
  // Only J, Q and K have a court picture; the other ranks, the ace among them, repeat the suit
  // sprite.
  if (mHouseSprite2) {
    mHouseSprite2->sprite = value == "J"   ? JSprite
                            : value == "Q" ? QSprite
                            : value == "K" ? KSprite
                                           : cardImage.sprite;
  }
  if (mCardValue) {
    mCardValue->text = value;
    mCardValue->color = color;
  }
  if (mCardFront) mCardFront->sprite = "Cards/card_" + std::to_string(uid);
}

void Card::SetProperties(const SuitPicture& cardImage, int value, engine::Color color, Deck* deck,
                         int uid, bool overrideFlag, bool overridePositionFlag) {
  const std::string shown = GetDisplayValue(value);
  ApplyIdentity(cardImage, shown, color, deck, uid);
  gameObject()->SetName(cardImage.name + "-" + shown);
  ShowBack(overrideFlag);
  if (overridePositionFlag) transform().localPosition = {0, 0, 0};
}

void Card::OverrideProperties(const std::string& name, const SuitPicture& cardImage,
                              const std::string& value, engine::Color color, Deck* deck, int uid) {
  ApplyIdentity(cardImage, value, color, deck, uid);
  gameObject()->SetName(name);
}

void Card::FlyTo(engine::GameObject* container, float seconds) {
  auto& t = transform();
  // The world position is read before the parent changes and written back after it, so the flight
  // starts where the card was seen and ends at the container's origin.
  const engine::Vec2 from = t.WorldPosition();
  gameObject()->SetParent(container);
  t.SetWorldPosition(from);
  t.localPosition.z = 0;
  engine::TweenTo<engine::Vec3>([&t] { return t.localPosition; },
                                [&t](engine::Vec3 p) { t.localPosition = p; },
                                engine::Vec3{0, 0, 0}, seconds)
      .SetTarget(&t);
}

std::string Card::SendTo(engine::GameObject* container) {
  FlyTo(container, kSendTime);
  auto& t = transform();
  engine::TweenTo<engine::Vec3>([&t] { return t.localScale; },
                                [&t](engine::Vec3 s) { t.localScale = s; }, mVectScale, kSendTime)
      .SetTarget(&t);
  return mValue;
}

void Card::Reset(engine::GameObject* parent, bool cardBackFlag) {
  SetTint(ColorWhite);
  GameManager* game = mDeck ? mDeck->mGame : nullptr;
  // The local hand has a layout that must be off during the flight, so RearrangeLocalHand does the
  // move; an inactive card only changes parent.
  if (game && parent == game->scene().mPlayer1Hand) {
    gameObject()->SetParent(parent);
    if (isActiveAndEnabled()) StartRoutine(RearrangeLocalHand());
  } else {
    FlyTo(parent, kResetTime);
  }
  transform().localScale = mVectOne;
  transform().localRotationZ = 0;
  ShowBack(!cardBackFlag);
}

engine::Routine Card::RearrangeLocalHand() {
  if (mDeck) mDeck->SetLocalGridEnabled(false);
  FlyTo(gameObject()->parent(), kResetTime);
  // The layout comes back, and the hand is sorted, only after the flight and the end of that
  // frame; sooner, the grid could pull at a moving card.
  co_await engine::Wait(kResetTime);
  co_await engine::EndOfFrame();
  if (mDeck) mDeck->HandleLocalPlayerGrid(0);
}

void Card::OnToggleCard() {
  GameManager* game = mDeck ? mDeck->mGame : nullptr;
  if (!game || !game->isLocalTurn || IsFaceDown()) return;
  if (gameObject()->parent() != game->scene().mPlayer1Hand) return;
  const engine::GameObject* lay = game->scene().mLayButton;
  if (!lay || !lay->activeInHierarchy()) return;
  if (!mToggleFlag) {
    // The limit is tested only when selecting: with six chosen, tapping a seventh opens the window
    // and changes nothing, yet a chosen card can still be tapped off.
    if (game->mCardsForRound.size() >= static_cast<size_t>(kMaxLay)) {
      ShowWindow(game->scene().mSixCardLimitWindow);
      return;
    }
    mToggleFlag = true;
    SetTint(ColorGrey);
    game->OnSelectCardsForRound(this);
  } else {
    ClearSelection();
    game->OnDeselectCardsForRound(this);
  }
}

}  // namespace bluff

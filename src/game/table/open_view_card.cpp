/*
 * Copies one card's look and uid into another view; a picture is written only when both sides have
 * the widget.
 */
#include "game/table/open_view_card.h"

namespace bluff {

void OpenViewCard::CopyFrom(const Card& card) {
  if (mCardFront && card.mCardFront) mCardFront->sprite = card.mCardFront->sprite;
  if (mHouseSprite && card.mHouseSprite) mHouseSprite->sprite = card.mHouseSprite->sprite;
  if (mHouseSprite2 && card.mHouseSprite2) mHouseSprite2->sprite = card.mHouseSprite2->sprite;
  if (mCardValue) {
    // The text comes from the card's value itself, so it is right even when the card has no label.
    mCardValue->text = card.mValue;
    if (card.mCardValue) mCardValue->color = card.mCardValue->color;
  }
  mUID = card.mUID;
}

}  // namespace bluff

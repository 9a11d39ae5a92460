#include "game/table/deck.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <utility>

#include "engine/core/engine.h"
#include "game/table/game_manager.h"

namespace bluff {

void Deck::Init() {
  mCards.clear();
  mByUID.fill(nullptr);
  engine::GameObject* location = mDeckLocation ? mDeckLocation : gameObject();
  for (int i = 0; i < kPackSize; ++i) {
    Card* card = mCardPrefab(location);
    mCards.push_back(card);
    const int suit = i / 12;
    const SuitPicture& sprite = suit == 0   ? mSpadeSprite
                                : suit == 1 ? mHeartsSprite
                                : suit == 2 ? mDiamondSprite
                                            : mClubSprite;
    const engine::Color color = suit == 0 || suit == 3 ? mBlackColor : mRedColor;
    card->SetProperties(sprite, i % 12, color, this, i, true, true);
  }
}

// The table's shuffle as the rules of this game give it: for each position in turn, swap with a
// position drawn from the whole pack. It is not a uniform shuffle (Fisher-Yates would draw from
// the positions not yet fixed); it stays because a seeded match must replay draw for draw, and
// only the shuffling client runs it: the others receive its order.
void Deck::Shuffle() {
  engine::Random& random = engine::Engine::Get().random();
  const int n = static_cast<int>(mCards.size());
  for (int i = 0; i < n; ++i) {
    const int j = random.Range(0, n);
    std::swap(mCards[static_cast<size_t>(i)], mCards[static_cast<size_t>(j)]);
  }
}

void Deck::Distribute(int slice, engine::GameObject* hand, bool faceDown) {
  StartRoutine(DistributeSlice(slice, hand, faceDown));
}

engine::Routine Deck::DistributeSlice(int slice, engine::GameObject* hand, bool faceDown) {
  const bool local = mGame && hand == mGame->scene().mPlayer1Hand;
  if (local) SetLocalGridEnabled(false);
  const size_t first = static_cast<size_t>(slice) * kCardsPerHand;
  for (size_t i = first; i < first + kCardsPerHand && i < mCards.size(); ++i) {
    Card* card = mCards[i];
    card->SendTo(hand);
    card->ShowBack(faceDown);
    co_await engine::Wait(kDealStep);
  }
  co_await engine::EndOfFrame();
  co_await engine::Wait(kDealSettle);
  // The local hand's layout comes back after its own slice, whichever seat the local player holds.
  HandleLocalPlayerGrid(local ? 0 : slice + 1);
}

void Deck::HandleLocalPlayerGrid(int slice) {
  if (slice == 0) SetLocalGridEnabled(true);
  if (mGame) mGame->SortHand();
}

void Deck::SetLocalGridEnabled(bool on) {
  if (mLocalPlayerGrid) mLocalPlayerGrid->SetEnabled(on);
  if (mLocalHandMask) mLocalHandMask->SetActive(on);
  if (mLocalScrollRect) mLocalScrollRect->SetActive(on);
  if (mWhiteImage) mWhiteImage->SetActive(on);
}

Card* Deck::FindByUID(int uid) const {
  if (uid < 0 || uid >= kPackSize) return nullptr;
  // Cards are looked up on every move; the index is refreshed whenever a card's identity
  // no longer matches its slot (a pack rebuilt, or given the master's identities).
  Card*& slot = mByUID[static_cast<size_t>(uid)];
  if (slot && slot->mUID == uid) return slot;
  slot = nullptr;
  for (Card* card : mCards)
    if (card->mUID == uid) slot = card;
  return slot;
}

std::vector<Card*> Deck::ParseCardList(const std::string& cards) const {
  std::vector<Card*> out;
  size_t start = 0;
  // Every piece is followed by a comma; whatever follows the last comma is not a card.
  for (size_t comma = cards.find(','); comma != std::string::npos;
       start = comma + 1, comma = cards.find(',', start)) {
    const std::string_view piece(cards.data() + start, comma - start);
    int uid = -1;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), uid);
    if (error != std::errc() || end != piece.data() + piece.size()) continue;
    Card* card = FindByUID(uid);
    if (!card || std::find(out.begin(), out.end(), card) != out.end()) continue;
    if (out.size() == static_cast<size_t>(kMaxLay)) break;  // a lay is at most six cards
    out.push_back(card);
  }
  return out;
}

std::string ConvertOpenCardsToString(const std::vector<Card*>& cards) {
  std::string out;
  for (const Card* card : cards) out += std::to_string(card->mUID) + ",";
  return out;
}

void Deck::Destroy() {
  for (auto it = mCards.rbegin(); it != mCards.rend(); ++it)
    engine::GameObject::Destroy((*it)->gameObject());
  mCards.clear();
  mByUID.fill(nullptr);
}

}  // namespace bluff

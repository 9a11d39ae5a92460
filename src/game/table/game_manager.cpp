// Lifecycle, the coin balance, the table value and its cards, taps and the local selection.
#include "game/table/game_manager.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/services/player_prefs.h"
#include "game/account/player_profile.h"

namespace bluff {

void GameManager::Start() {
  HideTableUI();
  LoadCoins();
  onStarted.Invoke();
}

// A zero balance counts as a first run only while the marker string is empty. The grant sets Coins
// to 5000, writes the marker and stores the balance, so a player who later loses it all loads 0
// instead of a second grant.
void GameManager::LoadCoins() {
  if (!engine::PlayerPrefs::store()) return;  // no stored profile on this thread
  static constexpr std::string_view kDefaultCoinsKey = "DefaultCoins";
  if (PlayerProfile::GetCoins() != 0 || !engine::PlayerPrefs::GetString(kDefaultCoinsKey).empty()) {
    Coins = PlayerProfile::GetCoins();
    return;
  }
  Coins = kFirstRunCoins;
  engine::PlayerPrefs::SetString(kDefaultCoinsKey, "Given");
  PlayerProfile::SetCoins(Coins);
}

// --- the table value ---------------------------------------------------------------------------

bool GameManager::Play(const rules::Move& move, rules::Events* events) {
  // Apply reports a refusal in its result; on that path the caller's events, the move count and
  // the listeners are left untouched.
  rules::TableState::Result result = mTable.Apply(move);
  if (!result.ok()) {
    // A move the rules refuse comes from a peer that disagrees with this table, or from a
    // stale message; the table stays as it was.
    spdlog::warn("table: seat {} move {} refused: {}", static_cast<int>(move.seat),
                 static_cast<int>(move.kind), result.refused);
    return false;
  }
  if (events) *events = result.events;
  // Counted before the event fires, so a listener that reads movesPlayed() sees this move
  // included.
  ++mMovesPlayed;
  onTableChanged.Invoke(false);
  return true;
}

Card* GameManager::CardOf(int uid) const {
  return mDeck ? mDeck->FindByUID(uid) : nullptr;
}

std::vector<Card*> GameManager::CardsOf(const rules::CardList& cards) const {
  std::vector<Card*> out;
  CardsInto(cards, out);
  return out;
}

// A uid without a card object is skipped, so the output can be shorter than the input; with no
// deck it is empty.
void GameManager::CardsInto(const rules::CardList& cards, std::vector<Card*>& out) const {
  out.clear();
  for (rules::CardId uid : cards)
    if (Card* card = CardOf(uid)) out.push_back(card);
}

// A lay still waiting to settle takes precedence over the table's last one, matching the choice
// mOpenCards() makes.
Turn GameManager::mOpenCardsTurn() const {
  if (!mPendingLay.empty()) return mPendingLaySeat;
  return mTable.lastLaySeat == rules::kNoSeat ? Turn::Other : ToTurn(mTable.lastLaySeat);
}

const std::vector<Card*>& GameManager::mOpenCards() const {
  mOpenCardsList.reserve(kMaxLay);  // never more: the list's storage stays where it is
  if (mPendingLay.empty())
    CardsInto(mTable.lastLay, mOpenCardsList);
  else
    mOpenCardsList.assign(mPendingLay.begin(), mPendingLay.end());
  return mOpenCardsList;
}

const std::vector<Card*>& GameManager::mCenterCards() const {
  mCenterCardsList.reserve(kPackSize);
  CardsInto(mTable.pile, mCenterCardsList);
  // Pending cards follow the pile, and one already in it is not listed twice.
  for (Card* card : mPendingLay)
    if (std::find(mCenterCardsList.begin(), mCenterCardsList.end(), card) == mCenterCardsList.end())
      mCenterCardsList.push_back(card);
  return mCenterCardsList;
}

// Until the table holds a rank, the answer is the claim sent with a waiting lay, or an empty
// string.
std::string GameManager::mRoundBluffValue() const {
  if (mTable.rank == rules::kNoRank) return mPendingClaim;
  return std::string(rules::RankName(mTable.rank));
}

// Validate returns null for a sound position and a reason otherwise, so a bad one is refused
// before anything changes. The move count is not touched here.
void GameManager::RestoreTable(const rules::TableState& table) {
  if (const char* unsound = table.Validate()) {
    spdlog::warn("table: a position that is not sound was refused: {}", unsound);
    return;
  }
  mTable = table;
  mTable.SettleTurnStart();
  // Read after SettleTurnStart, so the flag agrees with the turn as settled.
  isLocalTurn = LocalSeatIs(mCurrentTurn());
  // A waiting lay belongs to the replaced position; if kept, it would still show up in the open
  // and center cards.
  mPendingLay.clear();
  mPendingClaim.clear();
  PutCardsWhereTheTableSays();
  ReflectLivesVisualChanges();
  SortHand();
  onTableChanged.Invoke(true);
}

void GameManager::PutCardsWhereTheTableSays() {
  if (!mDeck) return;
  auto place = [this](const rules::CardList& cards, engine::GameObject* container, bool faceUp) {
    if (!container) return;
    // A card already under its container is left alone and keeps its selection and facing; only a
    // misplaced one is reset.
    for (Card* card : CardsOf(cards))
      if (card->gameObject()->parent() != container) {
        card->ClearSelection();
        card->Reset(container, faceUp);
      }
  };
  // Only the local seat's hand is placed face up.
  for (int seat = 0; seat < mTable.seats; ++seat)
    place(mTable.hands[static_cast<size_t>(seat)], GetCardParent(ToTurn(seat)),
          LocalSeatIs(ToTurn(seat)));
  place(mTable.pile, mCenterPile, false);
  place(mTable.stock, mDeck->gameObject(), false);
  place(mTable.discard, mDeck->gameObject(), false);
}

// --- taps --------------------------------------------------------------------------------------

void GameManager::Bind(engine::Button* button, std::function<void()> handler) {
  // The subscription is stored in mTaps, which ties the handler to this table's life.
  if (button) mTaps.push_back(button->onClick.Subscribe(std::move(handler)));
}

// --- the local selection -------------------------------------------------------------------------

void GameManager::OnSelectCardsForRound(Card* card) {
  // A card selected twice is kept once, in the place of its first selection.
  if (std::find(mCardsForRound.begin(), mCardsForRound.end(), card) == mCardsForRound.end())
    mCardsForRound.push_back(card);
}

void GameManager::OnDeselectCardsForRound(Card* card) {
  std::erase(mCardsForRound, card);
}

void GameManager::ClearSelection() {
  for (Card* card : mCardsForRound) card->ClearSelection();
  // Also clears cards in the local hand whose toggle is set though the selection list lacks them.
  if (mPlayer1Hand) {
    for (size_t i = 0; i < mPlayer1Hand->childCount(); ++i)
      if (auto* card = mPlayer1Hand->GetChild(i)->GetComponent<Card>(); card && card->mToggleFlag)
        card->ClearSelection();
  }
  mCardsForRound.clear();
}

}  // namespace bluff

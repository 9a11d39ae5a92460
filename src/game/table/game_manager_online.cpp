// The table's side of an online match start: the table and pack made new, the other seats'
// names, pictures and stakes as they arrive, the seats the master plays, and the master's
// shuffled pack as its two texts, read back by every other seat before it deals.
#include <spdlog/spdlog.h>

#include "game/table/deck_text.h"
#include "game/table/game_manager.h"
#include "game/table/table_panels.h"
#include "game/table/table_setup.h"

namespace bluff {

void GameManager::StartOnlineMatch(bool isMaster) {
  HideWindow(mOpenWindow);
  HideWindow(mBluffWindow);
  for (engine::GameObject* indicator : mTurnIndicators) HideWindow(indicator);
  for (engine::Image* fill : mPlayerTimersImage)
    if (fill) fill->SetFillAmount(0);
  for (engine::CanvasGroup* group : mPlayerCanvasGroup)
    if (group) group->alpha = 1;
  mTable = rules::TableState(GetMaxPlayers());  // every seat's three lives, nobody out
  mPrivateStakePaid = isMaster;                 // the master's own stake is the table's
  ReflectLivesVisualChanges();
  mIsInMatch = false;
  if (mDeck) {
    if (!mDeck->mCards.empty()) mDeck->Destroy();  // the last match's pack
    mDeck->Init();                                 // unshuffled: uid i at position i
  }
  if (!isMaster) return;
  if (mDeck) mDeck->Shuffle();
  CardShuffleSyntax();
}

void GameManager::ShareInformation(Turn seat, int avatar, const std::string& name, int stake,
                                   bool fromMaster) {
  const int index = PositionIndexOf(seat);
  if (index <= 0 || index >= GetMaxPlayers()) return;  // not another seat of this table
  if (!mPrivateTable) {
    SetSeatStake(index, stake);  // the pot is every seat's stake, substitutes' included
  } else if (fromMaster && !mPrivateStakePaid) {
    // The master's stake is the private table's stake, paid once however often it is told.
    mPrivateStakePaid = true;
    Coins -= stake;
    mHost->TakeFromWallet(stake);
    SetSeatStake(0, stake);
    for (int other = 1; other < 4; ++other) SetSeatStake(other, stake);
  }
  const auto i = static_cast<size_t>(index);
  if (mProfileSprites[i]) mProfileSprites[i]->sprite = TableSetup::AvatarSprite(avatar);
  if (mProfileNames[i]) mProfileNames[i]->text = name;
  onPotChanged.Invoke();
}

void GameManager::MarkAsFakePlayer(Turn seat) {
  const int index = PositionIndexOf(seat);
  if (index > 0) SetSubstitute(index, true);
}

void GameManager::CardShuffleSyntax() {
  if (!mDeck) return;
  std::vector<int> order;
  for (const Card* card : mDeck->mCards) order.push_back(card->mUID);
  const DeckTexts texts = FormatDeck(order);
  network().ShareShuffledCards(texts.names, texts.uids);
}

void GameManager::LoadCardShuffleSyntax(const std::string& names, const std::string& uids,
                                        JobQueueComplete callback) {
  std::string error;
  const auto order = ParseDeck(names, uids, &error);
  if (!order || !mDeck || mDeck->mCards.size() != order->size()) {
    spdlog::warn("table: the shared pack was refused: {}", order ? "no pack to order" : error);
    if (callback) callback();
    return;
  }
  for (size_t i = 0; i < order->size(); ++i) {
    const int uid = (*order)[i];
    const int suit = uid / kCardsPerHand;
    const SuitPicture& picture = suit == 0   ? mDeck->mSpadeSprite
                                 : suit == 1 ? mDeck->mHeartsSprite
                                 : suit == 2 ? mDeck->mDiamondSprite
                                             : mDeck->mClubSprite;
    const engine::Color color = suit == 0 || suit == 3 ? mDeck->mBlackColor : mDeck->mRedColor;
    mDeck->mCards[i]->OverrideProperties(
        CardName(uid), picture, Card::GetDisplayValue(uid % kCardsPerHand), color, mDeck, uid);
  }
  StartGame(std::move(callback));
}

}  // namespace bluff

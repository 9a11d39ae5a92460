/*
 * Writes the rows of the result screen and the statistics panel. SetWinner and SetLoser share Fill
 * for the parts both rows have, then write the same remaining widgets with their own values, so a
 * row can be refilled with either outcome. A widget that is not wired up is skipped.
 */
#include "game/table/result_handler.h"

#include "engine/services/player_prefs.h"
#include "game/table/stats_keys.h"

namespace bluff {

void ResultHandler::Fill(const std::string& picture, const std::string& name, int stake,
                         bool isLocal) {
  if (mYouIndicator) mYouIndicator->SetActive(isLocal);
  if (mProfilePicture) mProfilePicture->sprite = picture;
  if (mProfileName) mProfileName->text = name;
  if (mBetChipsLabel) mBetChipsLabel->text = std::to_string(stake);
}

void ResultHandler::SetWinner(const std::string& picture, const std::string& name, int stake,
                              int pot, bool isLocal) {
  Fill(picture, name, stake, isLocal);
  if (mBackgroundImage) mBackgroundImage->sprite = kWinnerSprite;
  // The gain without the player's own stake: with a stake of 100 and a pot of 400 the row reads
  // 300 won, 400 in total.
  if (mBetChipsWon) mBetChipsWon->text = std::to_string(pot - stake);
  if (mTotal) mTotal->text = std::to_string(pot);
  if (mGlowObject) mGlowObject->SetActive(true);
  if (isLocal && mResultHeader) mResultHeader->text = "YOU WON";
}

void ResultHandler::SetLoser(const std::string& picture, const std::string& name, int stake,
                             bool isLocal) {
  Fill(picture, name, stake, isLocal);
  if (mBackgroundImage) mBackgroundImage->sprite = kLoserSprite;
  if (mBetChipsWon) mBetChipsWon->text = "0";
  if (mTotal) mTotal->text = "0";
  if (mGlowObject) mGlowObject->SetActive(false);
  if (isLocal && mResultHeader) mResultHeader->text = "YOU LOST";
}

void StatsHandler::Refresh() {
  // Without a store the labels keep the text they had.
  if (!engine::PlayerPrefs::store()) return;
  const int played = engine::PlayerPrefs::GetInt(kGamesPlayedKey);
  const int won = engine::PlayerPrefs::GetInt(kGamesWonKey);
  const int lost = engine::PlayerPrefs::GetInt(kGamesLostKey);
  if (mGamesPlayed) mGamesPlayed->text = std::to_string(played);
  if (mGamesWon) mGamesWon->text = std::to_string(won);
  if (mGamesLost) mGamesLost->text = std::to_string(lost);
  // Integer division cuts the fraction: 2 won of 3 gives 200 / 3, shown as 66%; with no games
  // played it is 0%.
  if (mWinPercentage) mWinPercentage->text = std::to_string(WinPercentage(played, won)) + "%";
}

}  // namespace bluff

/*
 * Builds leaderboard cells and fills them from rows that the cell points to but does not own.
 * Recycled cells are filled after a short delay and fixed cells at once; both ways end in Refresh,
 * which also picks out the player's own row.
 */
#include "game/social/leaderboard_item.h"

#include "engine/core/engine.h"
#include "game/account/player_profile.h"
#include "game/social/row_picture.h"
#include "game/social/social_list.h"
#include "game/ui/localization.h"
#include "game/ui/ui_builders.h"

namespace bluff {

UILeaderboardItem* UILeaderboardItem::Create(engine::GameObject* parent, float width,
                                             float height) {
  engine::GameObject* cell = MakeCellBand(parent, "LeaderboardCell", {width, height});
  auto* ui = cell->AddComponent<UILeaderboardItem>();
  const float left = -width / 2;
  ui->standingLabel = InkLabel(cell, "Standing", {left + 50, 0}, {90, height}, 28,
                               engine::TextAnchor::MiddleCenter);
  ui->standingLabel->fontStyle = engine::FontStyle::Bold;
  ui->profilePic = MakeRect(cell, "ProfilePic", {left + 130, 0}, {height - 10, height - 10})
                       ->AddComponent<engine::Image>();
  ui->profilePic->raycastTarget = false;
  auto* spinner =
      MakeRect(cell, "Loader", {left + 130, 0}, {40, 40})->AddComponent<engine::Image>();
  spinner->sprite = "UI/loading_spinner";
  spinner->raycastTarget = false;
  ui->loader = spinner->gameObject();
  // The name fills the space between picture and score. At width 800 it is 440 wide and runs from
  // -220 to 220, and the score starts at 230. The size 28 is a starting value that Refresh
  // replaces.
  ui->nameLabel = InkLabel(cell, "Name", {left + 180 + (width - 360) / 2, 0}, {width - 360, height},
                           28, engine::TextAnchor::MiddleLeft);
  ui->nameLabel->bestFit = true;
  ui->scoreLabel = InkLabel(cell, "Score", {width / 2 - 90, 0}, {160, height}, 28,
                            engine::TextAnchor::MiddleRight);
  return ui;
}

void UILeaderboardItem::UpdateContent(LeaderboardItem* row) {
  CancelInvoke();  // the previous row's pending work stops first
  item = row;
  // In a fast scroll a cell may be given several rows within 0.1 s. Each call cancels the one
  // before, so just the last row is drawn and has its picture requested.
  Invoke("UpdateContent", kUpdateDelay, [this] { Refresh(); });
}

void UILeaderboardItem::UpdateNow(LeaderboardItem* row) {
  // Drops any delayed refresh as well, so the row is not drawn a second time.
  CancelInvoke();
  item = row;
  Refresh();
}

void UILeaderboardItem::Refresh() {
  if (!item) return;
  engine::Random& random = engine().random();
  item->name = RowName(item->name, random);
  // The empty test matters when no player id is known: two empty ids would otherwise match and
  // mark a stranger's row as the player's.
  const bool own = !item->backendID.empty() && item->backendID == PlayerProfile::backendID();
  if (nameLabel) {
    // Only the label changes for the player's own row; the row keeps its real name. Size is set in
    // both cases because the cell may have shown the other kind before.
    nameLabel->text = own ? GetLocTxt(LKeys::YOU) : item->name;
    nameLabel->fontSize = own ? kOwnNameSize : kNameSize;
    // The underline tags below are drawn as markup only with rich text on.
    nameLabel->richText = true;
    if (own) nameLabel->text = "<u>" + nameLabel->text + "</u>";
  }
  if (standingLabel) standingLabel->text = std::to_string(item->position);
  if (scoreLabel) scoreLabel->text = std::to_string(item->score);
  ShowRowPicture(item->profileSprite, item->pictureURL, avatarCount, random, profilePic, loader);
}

}  // namespace bluff

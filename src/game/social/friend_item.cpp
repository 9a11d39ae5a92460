/*
 * Checks typed friend codes and builds and fills the cells of the friends list. A cell is laid out
 * once by Create and then given one row after another through UpdateContent, keeping a bare
 * pointer to the row it shows. What must survive recycling, such as the invited mark and the
 * chosen name, is written back to the row. The rows therefore have to outlive the cell's use of
 * them.
 */
#include "game/social/friend_item.h"

#include <cctype>

#include "engine/core/engine.h"
#include "game/common/game.h"
#include "game/social/row_picture.h"
#include "game/social/social_list.h"
#include "game/ui/localization.h"
#include "game/ui/ui_builders.h"

namespace bluff {

using MarloUiFramework::ButtonState;

// Strips separators before measuring, so the length limits apply to the code itself: "ab-12 cd"
// gives "AB12CD", while "a-b-1" leaves three characters and is refused.
std::optional<std::string> NormaliseFriendCode(std::string_view typed) {
  std::string code;
  for (char c : typed) {
    const auto u = static_cast<unsigned char>(c);
    if (c == ' ' || c == '-') continue;
    // The cast to unsigned char is needed because isalnum is undefined for negative values. Bytes
    // from 0x80 up are refused whatever the locale says, which keeps codes to ASCII.
    if (!std::isalnum(u) || u >= 0x80) return std::nullopt;
    code += static_cast<char>(std::toupper(u));
  }
  if (code.size() < 4 || code.size() > 16) return std::nullopt;
  return code;
}

UIFriendItem* UIFriendItem::Create(engine::GameObject* parent, float width, float height) {
  engine::GameObject* cell = MakeCellBand(parent, "FriendCell", {width, height});
  cell->SetActive(false);  // woken once its parts are in place
  auto* ui = cell->AddComponent<UIFriendItem>();
  const float left = -width / 2;
  ui->profilePic = MakeRect(cell, "ProfilePic", {left + 50, 0}, {height - 10, height - 10})
                       ->AddComponent<engine::Image>();
  ui->profilePic->raycastTarget = false;
  auto* spinner = MakeRect(cell, "Loader", {left + 50, 0}, {40, 40})->AddComponent<engine::Image>();
  spinner->sprite = "UI/loading_spinner";
  spinner->raycastTarget = false;
  ui->loader = spinner->gameObject();
  ui->onlineStatusIcon = MakeRect(cell, "OnlineStatus", {left + 82, -height / 2 + 16}, {20, 20})
                             ->AddComponent<engine::Image>();
  ui->onlineStatusIcon->sprite = "UI/turn_ring";
  ui->onlineStatusIcon->raycastTarget = false;
  ui->onlineColor = engine::Color::Hex(0x43c15a);
  ui->offlineColor = engine::Color::Hex(0x9e9e9e);
  // The name takes what the picture and button leave. At width 800 it is 470 wide and runs from
  // -290 to 180, and the button starts at 210.
  auto* name = MakeRect(cell, "Name", {left + 110 + (width - 330) / 2, 0}, {width - 330, height})
                   ->AddComponent<engine::Text>();
  name->color = engine::Color::Hex(0x3c2a1a);
  name->fontSize = 28;
  name->alignment = engine::TextAnchor::MiddleLeft;
  name->bestFit = true;
  name->raycastTarget = false;
  ui->nameLabel = name;
  BuiltButton invite = MakeStyledButton(cell, "ChallengeButton", {width / 2 - 100, 0},
                                        {180, height - 16}, "green", "button");
  invite.label->fontSize = 22;
  ui->challengeButton = invite.button;
  ui->challengeButtonText = invite.label;
  // Awake reads challengeButton, so the button must be assigned before this activation.
  cell->SetActive(true);
  return ui;
}

void UIFriendItem::Awake() {
  if (challengeButton) {
    challengeButtonInitPos = challengeButton->transform().anchoredPosition();
    challenge_tap_ = challengeButton->onButtonPress.Subscribe([this] { ChallengeFriend(); });
  }
}

// A null row stops here after cancelling pending work and leaves the cell's last look unchanged.
void UIFriendItem::UpdateContent(FriendItem* row) {
  CancelInvoke();
  item = row;
  if (!item) return;
  engine::Random& random = engine().random();
  // Stored in the row as well, so a later redraw starts from the name already shown.
  item->name = RowName(item->name, random);
  if (nameLabel) nameLabel->text = item->name;
  ShowRowPicture(item->profileSprite, item->pictureURL, avatarCount, random, profilePic, loader);
  if (onlineStatusIcon) onlineStatusIcon->color = item->isOnline ? onlineColor : offlineColor;
  if (!challengeButton) return;
  // Invites are for the table: elsewhere the button is hidden.
  if (Game::uiScreen() != UIScreens::GameplayScreen) {
    challengeButton->gameObject()->SetActive(false);
    return;
  }
  invited = item->invited;
  challengeButton->gameObject()->SetActive(true);
  challengeButton->transform().SetAnchoredPosition(challengeButtonInitPos);
  const bool canInvite = item->isOnline && !invited;
  challengeButton->ChangeButtonState(canInvite ? ButtonState::Enabled : ButtonState::Disabled);
  // Invited is tested before online: a friend who was invited and then went offline still reads as
  // invited, with the button disabled.
  if (challengeButtonText)
    challengeButtonText->text = GetLocTxt(invited          ? LKeys::INVITESENT
                                          : item->isOnline ? LKeys::INVITE
                                                           : LKeys::OFFLINE);
}

void UIFriendItem::ToggleSelect() {
  if (item) item->selected = !item->selected;
}

// Repeats the row's own conditions instead of relying on the button state, so a second call for
// the same row does nothing. The row and the cell are marked together, then the notice goes out
// through the game's notification event.
void UIFriendItem::ChallengeFriend() {
  if (!item || item->invited || !item->isOnline) return;
  invited = item->invited = true;
  if (challengeButtonText) challengeButtonText->text = GetLocTxt(LKeys::INVITESENT);
  if (challengeButton) challengeButton->ChangeButtonState(ButtonState::Disabled);
  Game::onGameNotificationEvent.Invoke(GetLocTxt(LKeys::INVITESENT) + " " + item->name);
}

}  // namespace bluff

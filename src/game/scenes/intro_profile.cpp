// The title scene's profile window (picture, name, level and XP, coins, games played, the account
// id with its copy button) and the update-profile window (the name field and the avatar row).
#include <string>

#include "engine/core/engine.h"
#include "engine/services/platform_services.h"
#include "engine/tween/tween.h"
#include "game/account/backend_manager.h"
#include "game/account/player_profile.h"
#include "game/common/game.h"
#include "game/config/game_skin_data.h"
#include "game/economy/bad_word_filter.h"
#include "game/economy/user_name.h"
#include "game/scenes/intro_screen_ui_controller.h"
#include "game/scenes/title_feedback.h"
#include "game/scenes/title_scene_pages.h"
#include "game/ui/localization.h"

namespace bluff {
namespace {

// Accepts null, so a scene without this object needs no check at the call.
void SetShown(engine::GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

void SetLabel(engine::Text* label, const std::string& text) {
  if (label) label->text = text;
}

}  // namespace

// --- the profile window --------------------------------------------------------------------------

void IntroScreenUIController::ShowPlayerProfileWindow() {
  // Reopened through here after the update-profile window too, so the checks run again and the
  // labels are filled from the current profile.
  if (!OnlineActionAllowed(true)) return;
  ShowWindow(UIWindows::ProfileWindow);
  SetShown(updateProfileButton, true);
  SetShown(profileWindowEditNameButton, true);
  SetLabel(profileWindowPlayerNameLabel, PlayerProfile::playerName());
  SetLabel(profileWindowPlayerCoinsLabel, std::to_string(PlayerProfile::totalCoins()));
  ShowProfilePicture(profileWindowPlayerProfileSprite, profileLoader);
  // Stops a fade still running from an earlier copy and hides the hint, so a reopened window does
  // not start with it showing.
  if (accountIDCopiedHintText) {
    copied_hint_tween_.Kill();
    accountIDCopiedHintText->gameObject()->SetActive(false);
  }
  // Blank only until FillProfileLevel below writes the level and XP.
  SetLabel(profileWindowPlayerLevelLabel, "");
  SetLabel(accountIDLabel, PlayerProfile::backendID());
  FillProfileLevel();
}

// The level, the XP against the next level's total, the games played; also after a language
// change, so these texts follow it like the scene's labels.
void IntroScreenUIController::FillProfileLevel() {
  const int xp = PlayerProfile::playerXP();
  int levelMin = 0, nextLevelMax = 0;
  // FindMyLevel also fills in the XP at which this level starts and the total at which the next
  // one is reached.
  const int level = Game::FindMyLevel(xp, levelMin, nextLevelMax);
  SetLabel(profileWindowPlayerLevelLabel, GetLocTxt(LKeys::LEVEL) + ": " + std::to_string(level) +
                                              "\nXP: " + std::to_string(xp) + "/" +
                                              std::to_string(nextLevelMax));
  SetLabel(profileWindowGamePlayedStatsLabel,
           GetLocTxt(LKeys::GAMESPLAYED) + ": " + std::to_string(PlayerProfile::gamesPlayed()));
  // The text shows total XP, but the bar shows progress within the level. With a level from 100 to
  // 300 and 150 XP, the text reads 150/300 and the bar stands at 50/200 = 0.25. XP below the start
  // counts as 0, and an empty span gives a full bar instead of a division by zero.
  const int span = nextLevelMax - levelMin;
  const float progress =
      span > 0 ? static_cast<float>(std::max(0, xp - levelMin)) / static_cast<float>(span) : 1.f;
  TweenLevelSlider(profileWindowProfileLevelSlider, profile_level_tween_, progress);
}

void IntroScreenUIController::CopyUserID() {
  if (engine::PlatformServices* platform = engine::CurrentPlatformOrNull())
    platform->SetClipboard(PlayerProfile::backendID());
  engine::Text* hint = accountIDCopiedHintText;
  if (!hint) return;
  // Ends the fade of a previous press; otherwise two tweens would set the same alpha.
  copied_hint_tween_.Kill();
  hint->gameObject()->SetActive(true);
  // The last fade may have left the alpha at 0, which would keep the hint invisible even when
  // active.
  hint->color.a = 1;
  // The fade may outlive the label, so its getter, its setter and its end each check that the
  // label still exists.
  engine::WeakRef<engine::Text> weak(hint);
  copied_hint_tween_ =
      engine::TweenTo<float>([weak] { return weak.get() ? weak.get()->color.a : 0.f; },
                             [weak](float a) {
                               if (engine::Text* text = weak.get()) text->color.a = a;
                             },
                             0.f, kCopiedHintFadeTime)
          .OnComplete([weak] {
            if (engine::Text* text = weak.get()) text->gameObject()->SetActive(false);
          })
          .SetTarget(this);
}

// --- the update-profile window -------------------------------------------------------------------

void IntroScreenUIController::ShowUpdateProfileWindow() {
  // Puts the avatar row at its starting offset before the window appears; the tween below then
  // slides it to 0 once the window is shown.
  if (updateAvatarScrollView)
    updateAvatarScrollView->SetHorizontalNormalizedPosition(kUpdateAvatarScrollStart);
  HideWindow(UIWindows::ProfileWindow, [this] {
    ShowWindow(UIWindows::UpdateProfileWindow, [this] {
      engine::ScrollRect* scroll = updateAvatarScrollView;
      if (!scroll) return;
      // A slide left over from an earlier opening would pull the row against the new one.
      avatar_scroll_tween_.Kill();
      engine::WeakRef<engine::ScrollRect> weak(scroll);
      avatar_scroll_tween_ =
          engine::TweenTo<float>(
              [weak] { return weak.get() ? weak.get()->horizontalNormalizedPosition() : 0.f; },
              [weak](float x) {
                if (engine::ScrollRect* s = weak.get()) s->SetHorizontalNormalizedPosition(x);
              },
              0.f, kUpdateAvatarScrollTime)
              .SetEase(engine::Ease::InOutCirc)
              .SetTarget(this);
    });
    // Remembers the avatar the window opened with, so CloseUpdateProfileWindow can put it back.
    tmpGuestAvatarIndex = PlayerProfile::guestAvatarIndex();
    // -1 means nothing newly picked, which UpdateProfile tells apart from a real index of 0 or
    // more.
    selectedUpdatePlayerProfileIndex = -1;
    RebuildUpdateAvatars();
    if (updateGuestNameInputField) updateGuestNameInputField->SetText(PlayerProfile::playerName());
  });
}

void IntroScreenUIController::RebuildUpdateAvatars() {
  // The tap subscriptions go before the buttons they belong to are destroyed.
  update_avatar_taps_.clear();
  for (const UIGuestAvatar& cell : updateGuestAvatars)
    if (cell.button) engine::GameObject::Destroy(cell.button->gameObject());
  // Cleared before the parent test, so a scene without the avatar row is left with an empty list
  // and not with destroyed cells.
  updateGuestAvatars.clear();
  if (!updateGuestAvatarParent) return;
  const auto& sprites = GameSkinData::currentGameData().guestAvatars();
  for (size_t i = 0; i < sprites.size(); ++i) {
    // Captured by value in the tap handler, so each cell reports its own position in the skin's
    // avatar list.
    const int index = static_cast<int>(i);
    UIGuestAvatar cell = MakeGuestAvatarCell(updateGuestAvatarParent, index,
                                             GuestAvatarCellCentre(index, sprites.size()));
    update_avatar_taps_.push_back(
        cell.button->onButtonPress.Subscribe([this, index] { SelectUpdateAvatar(index); }));
    updateGuestAvatars.push_back(cell);
  }
  PaintAvatarCells(updateGuestAvatars, PlayerProfile::guestAvatarIndex());
}

// Only marks the choice; the profile itself changes when UpdateProfile runs.
void IntroScreenUIController::SelectUpdateAvatar(int index) {
  PaintAvatarCells(updateGuestAvatars, index);
  selectedUpdatePlayerProfileIndex = index;
}

void IntroScreenUIController::SubmitUpdateUserName() {
  // A missing input field counts as an empty name and goes through the same checks as a typed one.
  UpdateProfile(updateGuestNameInputField ? updateGuestNameInputField->text : std::string());
}

// A newly picked avatar is kept even when the name is then refused (closing the window still puts
// back the one it opened with); the window stays open on every refusal. A profile without an
// avatar takes the one picked here.
void IntroScreenUIController::UpdateProfile(const std::string& typed) {
  // The cleaned name, not the typed one, is what gets checked and saved.
  const std::string name = UserName::Clean(typed);
  // Refuses only when there is neither a saved avatar nor a new pick.
  if (PlayerProfile::guestAvatarIndex() < 0 && selectedUpdatePlayerProfileIndex < 0)
    return ShowAlert(LKeys::CHOOSESUITABLEAVATAR);
  if (selectedUpdatePlayerProfileIndex >= 0) {
    PlayerProfile::guestAvatarIndex(selectedUpdatePlayerProfileIndex);
    // Reset once saved, so a second try after a refused name does not count it as a new pick.
    selectedUpdatePlayerProfileIndex = -1;
  }
  // size() counts bytes, so a letter stored as two bytes in UTF-8 counts as two.
  if (name.size() < UserName::kMinLength) return ShowAlert(LKeys::PLAYERNAMEERROR);
  if (BadWordFilter::ContainsBadWord(name)) return ShowAlert(LKeys::BADWORDINNAME);
  PlayerProfile::playerName(name);
  if (BackendManager* backend = BackendManager::Current()) {
    // The avatar travels as its index in text form: avatar 3 is sent as "3".
    backend->UpdateUserAvatarURL(std::to_string(PlayerProfile::guestAvatarIndex()));
    backend->UpdateUserTitleDisplayName(PlayerProfile::playerName());
  }
  ShowProfilePicture(mainMenuProfileImage, nullptr);
  // The profile window is reopened only after this one is hidden, and reads the new name as it
  // fills its labels.
  HideWindow(UIWindows::UpdateProfileWindow, [this] { ShowPlayerProfileWindow(); });
}

void IntroScreenUIController::CloseUpdateProfileWindow() {
  // Undoes a pick saved by a refused submit: opened with avatar 2, picked 5, name refused, then
  // closed, the profile is back at 2.
  PlayerProfile::guestAvatarIndex(tmpGuestAvatarIndex);
  selectedUpdatePlayerProfileIndex = -1;
  HideWindow(UIWindows::UpdateProfileWindow, [this] { ShowPlayerProfileWindow(); });
}

}  // namespace bluff

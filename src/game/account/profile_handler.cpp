/*
 * Fills the avatar picker when it is enabled and holds the choice in memory until it is confirmed.
 * Enabling numbers the cells by position; a tapped cell passes its number back to the handler,
 * which moves the marker and the large picture. Nothing here writes to the preferences: confirming
 * hands the index and name to callbacks.
 */
#include "game/account/profile_handler.h"

#include "engine/core/game_object.h"
#include "engine/services/player_prefs.h"

namespace bluff {

void ProfilePicture::OnSelectedProfile() {
  if (ProfileHandler* handler = mProfileHandler.get()) handler->SetProfilePicture(mProfileIndex);
}

// An index outside the list, such as 7 with five avatars, gives an empty path instead of reading
// past the end.
std::string ProfileHandler::Sprite(int index) const {
  return index >= 0 && index < static_cast<int>(mProfileSprites.size())
             ? mProfileSprites[static_cast<size_t>(index)]
             : std::string();
}

void ProfileHandler::OnEnable() {
  const bool stored = engine::PlayerPrefs::store() != nullptr;
  mIndex = stored ? engine::PlayerPrefs::GetInt(kPhotoIDKey, 0) : 0;
  if (mSelectedProfile) mSelectedProfile->sprite = Sprite(mIndex);
  if (mName && stored) mName->text = engine::PlayerPrefs::GetString(kNameKey, "");
  for (size_t i = 0; i < mProfilePictures.size(); ++i) {
    ProfilePicture* cell = mProfilePictures[i];
    if (!cell) continue;
    // SetProfilePicture compares against this number, so it must match the cell's place in the
    // list, null entries counted.
    cell->mProfileIndex = static_cast<int>(i);
    if (cell->mProfileImage) cell->mProfileImage->sprite = Sprite(static_cast<int>(i));
    if (cell->mSelectionIndicator)
      cell->mSelectionIndicator->SetActive(static_cast<int>(i) == mIndex);
  }
}

void ProfileHandler::SetProfilePicture(int index) {
  for (ProfilePicture* cell : mProfilePictures)
    if (cell && cell->mSelectionIndicator)
      cell->mSelectionIndicator->SetActive(cell->mProfileIndex == index);
  if (mSelectedProfile) mSelectedProfile->sprite = Sprite(index);
  mIndex = index;
}

void ProfileHandler::OnSetProfile() {
  const std::string typed = mName ? mName->text : std::string();
  if (setProfileDetails) setProfileDetails(mIndex, typed.empty() ? kEmptyName : typed);
  if (onProfileSet) onProfileSet();
}

}  // namespace bluff

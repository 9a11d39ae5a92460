// The game scene's avatar picker: it opens on the stored choice, a tap chooses an avatar, and
// its confirm stores the avatar and the name ("Guest" when none was typed).
#include "engine/services/player_prefs.h"
#include "game/account/profile_handler.h"
#include "setup_fixture.h"

namespace bluff::testing {
namespace {

TEST_F(GameSceneTest, TheAvatarPickerStoresTheChosenAvatarAndName) {
  engine::PlayerPrefs::SetInt("PhotoID", 2);
  engine::PlayerPrefs::SetString("Name", "");
  Build();
  setup->OnEditProfile();
  Advance(1);
  auto* picker = Find("ProfileWindow/Dialog")->GetComponent<ProfileHandler>();
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->mIndex, 2);
  auto marked = [&] {
    std::vector<int> on;
    for (ProfilePicture* cell : picker->mProfilePictures)
      if (cell->mSelectionIndicator->activeSelf()) on.push_back(cell->mProfileIndex);
    return on;
  };
  EXPECT_EQ(marked(), std::vector<int>{2});
  EXPECT_EQ(picker->mSelectedProfile->sprite, TableSetup::AvatarSprite(2));

  ASSERT_TRUE(Tap(Find("ProfileWindow/Dialog/Avatars/Avatar11")));
  EXPECT_EQ(marked(), std::vector<int>{11});
  EXPECT_EQ(picker->mSelectedProfile->sprite, TableSetup::AvatarSprite(11));
  ASSERT_TRUE(Tap(Find("ProfileWindow/Dialog/DoneButton")));
  EXPECT_EQ(engine::PlayerPrefs::GetInt("PhotoID"), 11);
  EXPECT_EQ(engine::PlayerPrefs::GetString("Name"), "Guest");
  EXPECT_EQ(game->scene().mProfileSprites[0]->sprite, TableSetup::AvatarSprite(11));
  Advance(1);
  EXPECT_FALSE(Shown(Find("ProfileWindow")));
}

}  // namespace
}  // namespace bluff::testing

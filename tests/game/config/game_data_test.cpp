/*
 * Checks the configuration that ships with the game instead of a made-up one, so a bad edit to
 * those files fails here. It loads the skins and the achievements through the normal loaders and
 * tests the values that the game depends on, then checks how the config folder is located.
 */
#include <gtest/gtest.h>

#include <set>

#include "config_fixture.h"
#include "game/common/extension_utils.h"
#include "game/config/achievement.h"
#include "game/config/game_skin_data.h"

namespace {

using bluff::ConfigResources;
using bluff::GameSkinData;

TEST(ShippedConfig, LoadsAndHoldsWhatTheGameNeeds) {
  const auto skins = GameSkinData::Find(ConfigResources(configtest::ShippedConfig()));
  // These two stop the test on failure, since the checks below read the current skin.
  ASSERT_EQ(skins.skins.size(), 1u);
  ASSERT_NE(skins.currentUIData(), nullptr);
  const bluff::GameData& data = skins.currentGameData();
  EXPECT_EQ(data.gameTitle(), "Bluff");
  EXPECT_EQ(data.gameMode(), bluff::GameMode::Online);
  // Must stop the test when it fails, because index 15 is read below.
  ASSERT_GE(data.guestAvatars().size(), 16u);
  EXPECT_EQ(data.guestAvatars()[0], "Avatars/avatar_00");
  EXPECT_EQ(data.guestAvatars()[15], "Avatars/avatar_15");
  EXPECT_GE(data.chatPresets().size(), 8u);
  EXPECT_LE(data.chatPresets().size(), 10u);
  EXPECT_GT(data.rewardAdCoins(), 0);
  EXPECT_TRUE(bluff::ExtensionUtils::IsValidURL(data.privacyPolicyURL()));
  EXPECT_TRUE(bluff::ExtensionUtils::IsValidURL(data.facebookPageURL()));
  EXPECT_EQ(bluff::ExtensionUtils::convertToString(data.baseGoogleLink()), "dev");
  // Computer players: boys' avatars 0-7, girls' 9-15; index 8 is never a computer's.
  for (const auto* profiles : {&data.aiPlayerProfiles(), &data.onlineAIPlayerProfiles()}) {
    EXPECT_FALSE(profiles->empty());
    for (const auto& p : *profiles) {
      EXPECT_FALSE(p.playerName().empty());
      EXPECT_NE(p.avatarID(), 8) << p.playerName();
      EXPECT_LT(p.avatarID(), 16) << p.playerName();
    }
  }
}

TEST(ShippedConfig, AchievementCatalogueHasEveryCountedKey) {
  const auto catalogue = bluff::LoadAchievements(ConfigResources(configtest::ShippedConfig()));
  // Collecting the IDs first makes the check independent of the catalogue's order and lets it hold
  // further entries.
  std::set<std::string> ids;
  for (const auto& a : catalogue) ids.insert(a.achievementID());
  for (const char* key :
       {"win1game", "win5games", "win10games", "win20games", "play1game", "play25games",
        "play50games", "completelevel2", "completelevel5", "completelevel10", "score2000xp",
        "score5000xp", "score10000xp", "add1friend", "add10friends", "add25friends",
        "sharewithfriends", "likefacebookpage"})
    EXPECT_TRUE(ids.count(key)) << key;
  for (const auto& a : catalogue)
    if (a.achievementID().starts_with("score")) {
      // A target such as 250 would be skipped, as the total goes from 200 to 300; 2000 is met
      // exactly after 20 steps.
      EXPECT_EQ(a.stepsToComplete() % 100, 0);  // XP arrives in steps of 100
    }
}

TEST(ShippedConfig, IsFoundFromTheWorkingDirectoryOrTheEnvironment) {
  const auto assets = configtest::ShippedConfig().parent_path();
  // Starts two levels below the folder that holds assets, so the search has to climb upwards to
  // find it.
  const auto nested = assets.parent_path() / "src" / "game";
  EXPECT_EQ(ConfigResources::Locate(std::nullopt, {nested}).dir(), assets / "config");
  // The explicit folder is used as it is, with "config" added, although the starting folder "/"
  // lies elsewhere.
  EXPECT_EQ(ConfigResources::Locate(assets.string(), {"/"}).dir(), assets / "config");
}

}  // namespace

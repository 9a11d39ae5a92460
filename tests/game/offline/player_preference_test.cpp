// The stored preferences with their defaults and the first-launch initialisation, and the
// profile's offline wallet.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/services/player_prefs.h"
#include "engine/services/prefs_store.h"
#include "game/account/player_preference.h"
#include "game/account/player_profile.h"

namespace bluff {
namespace {

// Checks the preference layer by writing through one entry point and reading through another:
// PlayerPreference, PlayerProfile and the raw engine::PlayerPrefs keys share one store. Each test
// gets a JSON file of its own in the temporary folder, named after the running test, so values do
// not carry over between tests. The cases go from an empty store through the first-launch
// initialisation to the conversions, and end with the coin and name events.
class Preferences : public ::testing::Test {
 protected:
  Preferences()
      : file_(std::filesystem::temp_directory_path() /
              ("bluff_prefs_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
               ".json")),
        prefs_(file_),
        scoped_(&prefs_) {}
  ~Preferences() override {
    // The error_code overload reports a failure instead of throwing, which inside a destructor
    // would end the test program. A test that wrote no file passes here too.
    std::error_code ignored;
    std::filesystem::remove(file_, ignored);
  }
  // Declaration order matters: prefs_ is built from this path and scoped_ from the address of
  // prefs_, and they are destroyed in reverse.
  std::filesystem::path file_;
  engine::PrefsStore prefs_;
  engine::ScopedPrefsStore scoped_;
};

TEST_F(Preferences, DefaultsWhenNothingIsStored) {
  EXPECT_EQ(PlayerPreference::playerName(), "Player");
  EXPECT_EQ(PlayerPreference::backendID(), "");
  EXPECT_EQ(PlayerPreference::avatarIndex(), 0);
  EXPECT_EQ(PlayerPreference::coins(), 0);
  EXPECT_FALSE(PlayerPreference::isSFXEnabled());
  EXPECT_EQ(PlayerPreference::defaultSelectedLangCode(), LanguageCode::en);
  EXPECT_EQ(PlayerPreference::loginType(), LoginType::None);
}

TEST_F(Preferences, FirstLaunchInitialisesOnceAndKeepsLaterValues) {
  // Planted so that the check below shows initialisation removing old keys, not just adding its
  // own.
  engine::PlayerPrefs::SetString("stale", "left by an older layout");
  ASSERT_TRUE(PlayerPreference::InitialiseOnFirstLaunch());
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("stale"));
  EXPECT_EQ(PlayerPreference::coins(), 1000);
  EXPECT_EQ(PlayerProfile::totalCoins(), 1000);
  EXPECT_EQ(PlayerPreference::avatarIndex(), 0);
  EXPECT_TRUE(PlayerPreference::isSFXEnabled());
  EXPECT_TRUE(PlayerPreference::isMusicEnabled());
  EXPECT_FALSE(PlayerPreference::didRate());
  EXPECT_EQ(PlayerPreference::playerName(), "Player");
  EXPECT_EQ(engine::PlayerPrefs::GetInt("1"), 1);
  // A second store on the same file sees only what reached the disk, so initialisation must have
  // saved without being asked.
  engine::PrefsStore reread(file_);
  ASSERT_EQ(reread.Load(), engine::PrefsStore::LoadResult::Loaded);  // saved
  EXPECT_EQ(reread.GetInt("coins"), 1000);

  // Both values differ from the initial 1000 and "Player", so a second initialisation that reset
  // them would show.
  PlayerPreference::coins(250);
  PlayerPreference::playerName("Ada");
  EXPECT_FALSE(PlayerPreference::InitialiseOnFirstLaunch());  // a second start
  EXPECT_EQ(PlayerPreference::coins(), 250);
  EXPECT_EQ(PlayerPreference::playerName(), "Ada");
}

TEST_F(Preferences, BooleansAreTrueOnlyForOneAndEnumerationsGoByName) {
  PlayerPreference::didRate(true);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("didRate"), 1);
  // Written raw because the bool setter cannot produce a 2.
  engine::PlayerPrefs::SetInt("didRate", 2);
  EXPECT_FALSE(PlayerPreference::didRate());
  PlayerPreference::loginType(LoginType::Guest);
  EXPECT_EQ(engine::PlayerPrefs::GetString("loginType"), "Guest");
  PlayerPreference::defaultSelectedLangCode(LanguageCode::de);
  EXPECT_EQ(engine::PlayerPrefs::GetString("defaultSelectedLangCode"), "de");
  engine::PlayerPrefs::SetString("defaultSelectedLangCode", "klingon");
  EXPECT_EQ(PlayerPreference::defaultSelectedLangCode(), LanguageCode::en);
}

TEST_F(Preferences, OfflineWalletGoesBelowZeroAndReportsEveryChangeAfterStoringIt) {
  PlayerPreference::coins(150);
  std::vector<std::pair<int, int>> changes;
  int storedWhenHeard = 0;
  auto sub = PlayerPreference::OnPlayerOfflineCoinsUpdatedEvent.Subscribe([&](int before, int now) {
    changes.emplace_back(before, now);
    // Read inside the callback: were the event raised before the write, the first change would
    // find 150 here, not -50.
    storedWhenHeard = engine::PlayerPrefs::GetInt("coins");
  });
  // 150 - 200 gives -50 with no clamping at zero, and the 80 added next brings it to 30.
  PlayerProfile::SubtractCoins(200);
  EXPECT_EQ(PlayerProfile::totalCoins(), -50);
  EXPECT_EQ(storedWhenHeard, -50);
  PlayerProfile::AddCoins(80);
  EXPECT_EQ(PlayerProfile::totalCoins(), 30);
  EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{150, -50}, {-50, 30}}));
  EXPECT_EQ(PlayerProfile::GetCoins(), 0);  // the game scene's balance is another key
}

TEST_F(Preferences, ProfileRoutesToTheStoredValues) {
  std::string heard;
  auto sub =
      PlayerProfile::onPlayerNameUpdatedEvent.Subscribe([&](const std::string& n) { heard = n; });
  PlayerProfile::playerName("Ada");
  EXPECT_EQ(PlayerPreference::playerName(), "Ada");
  EXPECT_EQ(heard, "Ada");
  // Unlike the wallet, experience is held at zero.
  PlayerProfile::playerXP(-5);
  EXPECT_EQ(PlayerProfile::playerXP(), 0);
  PlayerProfile::backendID("abc");
  EXPECT_EQ(PlayerPreference::backendID(), "abc");
}

}  // namespace
}  // namespace bluff

// The local player's picture and the game scene's substitute-player records.
#include <set>

#include "account_fixture.h"
#include "game/table/fake_player_data.h"

namespace bluff::testing {
namespace {

// The callback writes to a local by reference, so the getter has to answer before it returns. No
// value means the callback never ran, while an empty string is an answer without a picture; the
// tests tell the two apart.
std::optional<std::string> Picture() {
  std::optional<std::string> picture;
  PlayerProfile::GetLocalPlayerProfileImage([&](const std::string& p) { picture = p; });
  return picture;
}

// at() throws for an index outside the list, and -1 would become a huge size_t, so pass real
// indices only.
std::string Avatar(int index) {
  return GameSkinData::currentGameData().guestAvatars().at(static_cast<size_t>(index));
}

TEST_F(AccountTest, AnOfflineBuildShowsTheStoredAvatarWithoutAsking) {
  UseConfig(/*online=*/false);
  PlayerPreference::avatarIndex(5);
  EXPECT_EQ(Picture(), Avatar(5));
  PlayerPreference::avatarIndex(-1);
  EXPECT_EQ(Picture(), "");  // none chosen: no picture
  EXPECT_EQ(live_.proxy().count(), 0);
}

TEST_F(AccountTest, OnlineTheAccountsAvatarFillsAMissingIndex) {
  BackendManager& session = LoggedInSession();
  session.UpdateUserAvatarURL("4");
  ASSERT_TRUE(Pump([&] { return ServerAccount(session)["avatar_url"] == "4"; }));
  session.userAccountInfo->avatar_url = "4";  // as the next login would bring it
  PlayerPreference::avatarIndex(-1);
  EXPECT_EQ(Picture(), Avatar(4));
  EXPECT_EQ(PlayerPreference::avatarIndex(), 4);

  // The lookup above stored 4, so the index is cleared again to make the next one turn to the
  // account.
  PlayerPreference::avatarIndex(-1);
  session.userAccountInfo->avatar_url = "https://example.invalid/me.png";
  EXPECT_EQ(Picture(), "");  // not an index: no picture, nothing stored
  EXPECT_EQ(PlayerPreference::avatarIndex(), -1);

  PlayerPreference::loginType(LoginType::None);  // not a guest login: no answer at all
  EXPECT_EQ(Picture(), std::nullopt);
}

TEST_F(AccountTest, AStoredIndexOfMinusOneTakesTheAccountsAtLogin) {
  {
    BackendManager& first = LoggedInSession();
    first.UpdateUserAvatarURL("6");
    ASSERT_TRUE(Pump([&] { return ServerAccount(first)["avatar_url"] == "6"; }));
    // The first session ends here, so the 6 expected below has to come back from the backend
    // through the second login.
    engine::GameObject::Destroy(first.gameObject());
  }
  PlayerProfile::ResetForNewRun();
  PlayerPreference::avatarIndex(-1);  // logged out on this phone
  LoggedInSession();
  EXPECT_EQ(PlayerPreference::avatarIndex(), 6);
}

TEST_F(AccountTest, SubstitutePlayersHaveBoysAndGirlsAvatarsInTheirRanges) {
  std::set<std::string> ids[4];
  for (int round = 0; round < 200; ++round) {
    const FakePlayersData records = MakeFakePlayersData(engine().random());
    for (size_t i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      const int id = std::stoi(records[i].id);
      // Records 1 and 2 take ids 9 to 15, records 0 and 3 take 0 to 7; an id of 8 fails for either
      // group.
      const bool girl = i == 1 || i == 2;
      EXPECT_GE(id, girl ? 9 : 0);
      EXPECT_LE(id, girl ? 15 : 7);
      EXPECT_EQ(records[i].mode, "Guest");
      EXPECT_FALSE(records[i].name.empty());
      EXPECT_EQ(records[i].photo, Avatar(id));
      ids[i].insert(records[i].id);
    }
  }
  // Each range has seven or eight ids, so 200 rounds should easily show five different ones.
  for (const auto& seen : ids) EXPECT_GT(seen.size(), 4u);  // drawn, not fixed
}

}  // namespace
}  // namespace bluff::testing

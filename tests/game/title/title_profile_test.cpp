// The profile window and its editing against the real backend, and log-out followed by a new
// login on the same device.
#include "engine/services/player_prefs.h"
#include "title_menus_fixture.h"

namespace bluff::testing {
namespace {

constexpr const char* kAvatars = "UpdateProfileWindow/Frame/Content/AvatarScroll/Avatars/";

// These helpers drive the running title scene, and several assert. A fatal failure inside a helper
// leaves only that helper, so the calling test goes on with its next line.
class TitleProfile : public TitleMenus {
 protected:
  void OpenUpdateWindow() {
    Tap("UpdateProfileButton");
    ASSERT_TRUE(Until([&] { return Shown("UpdateProfileWindow") && !Game::tweeningUI; }));
    Wait(1.2);  // the avatar row's scroll
  }
  // The text goes straight into the input field and the button submits it, so the same call serves
  // accepted and refused names; the caller checks which it was.
  void Save(const std::string& typed) {
    title().updateGuestNameInputField->SetText(typed);
    Tap("SaveProfileButton");
  }
  // Reads the account on the backend, not the preference on the device, so a name that was only
  // kept locally does not count. The conversion throws if the field holds no string.
  std::string ServerName(BackendManager& session) {
    return ServerAccount(session)["display_name"].get<std::string>();
  }
  // The two comparisons have to agree for each cell, so a picked cell left unpainted fails, and so
  // does a second painted one. An empty row gives true as well, which is why the number of cells
  // is checked separately.
  bool PaintedSelected(int avatar) {
    for (const UIGuestAvatar& cell : title().updateGuestAvatars)
      if ((cell.bgSprite->color == title().guestAvatarSelectedColor) != (cell.index == avatar))
        return false;
    return true;
  }
  // The wait after the tap leaves time for the click and the fade, since an answer may be reported
  // only when the panel has gone.
  void ClickTheDialog(bool yes) {
    Dialog* box = dialog();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(events().Tap((yes ? box->yesButton : box->noButton)->gameObject()));
    Frame();
    Wait(1.2);
  }
};

TEST_F(TitleProfile, TheProfileShowsThePlayerAndCopiesTheAccountId) {
  ToTheMainMenu(Session::Online);
  BackendManager& session = *BackendManager::Current();
  Tap("ProfileButton");
  ASSERT_TRUE(Shown("ProfileWindow"));
  IntroScreenUIController& c = title();
  EXPECT_EQ(c.profileWindowPlayerNameLabel->text, "Marit");
  EXPECT_EQ(c.profileWindowPlayerCoinsLabel->text, std::to_string(ServerCoins(session)));
  EXPECT_EQ(c.accountIDLabel->text, session.client()->player_id());
  EXPECT_EQ(c.profileWindowPlayerLevelLabel->text, GetLocTxt(LKeys::LEVEL) + ": 0\nXP: 0/50");
  // The sprite name pads the avatar index to two digits: 4 becomes avatar_04.
  EXPECT_EQ(c.profileWindowPlayerProfileSprite->sprite, "Avatars/avatar_04");
  EXPECT_FALSE(Shown("ProfileWindow/Frame/Content/PictureFrame/Loader")) << "the picture came";
  EXPECT_FALSE(Shown("CopiedHint"));

  // The hint is looked at soon after the tap, because it is gone once kCopiedHintFadeTime has
  // passed.
  Tap("CopyIDButton", 0.2);
  EXPECT_EQ(platform_.GetClipboard(), session.client()->player_id());
  EXPECT_TRUE(Shown("CopiedHint"));
  Wait(IntroScreenUIController::kCopiedHintFadeTime + 0.2);
  EXPECT_FALSE(Shown("CopiedHint")) << "the hint fades out";
}

TEST_F(TitleProfile, ANameIsStoredCleanedAndOneWithABlockedWordIsRefused) {
  ToTheMainMenu(Session::Online);
  BackendManager& session = *BackendManager::Current();
  // The first name has to be on the backend before anything is typed; the later check that it is
  // still there would otherwise depend on when it arrived.
  ASSERT_TRUE(Until([&] { return ServerName(session) == "Marit"; }));
  Tap("ProfileButton");
  OpenUpdateWindow();
  EXPECT_EQ(title().updateGuestNameInputField->text, "Marit");
  EXPECT_EQ(title().updateGuestAvatars.size(),
            GameSkinData::currentGameData().guestAvatars().size());
  EXPECT_TRUE(PaintedSelected(4));

  // A new avatar is kept even when the name is refused; the window stays for another try.
  Tap(std::string(kAvatars) + "Avatar_6");
  EXPECT_EQ(title().selectedUpdatePlayerProfileIndex, 6);
  EXPECT_TRUE(PaintedSelected(6));
  EXPECT_EQ(PlayerProfile::guestAvatarIndex(), 4) << "picked, not yet stored";
  // The rows cover a blocked word among extra spaces and signs, one with a digit in place of a
  // letter, and " a!", of which only "a" is left once it is cleaned.
  struct Refusal {
    const char* typed;
    LKeys alert;
  };
  for (const Refusal& r :
       {Refusal{"big  bastard!!", LKeys::BADWORDINNAME},
        Refusal{"Sh1t Happens", LKeys::BADWORDINNAME}, Refusal{" a!", LKeys::PLAYERNAMEERROR}}) {
    Save(r.typed);
    EXPECT_EQ(DialogBody(), GetLocTxt(r.alert)) << r.typed;
    EXPECT_TRUE(Shown("UpdateProfileWindow")) << r.typed;
    EXPECT_EQ(PlayerPreference::playerName(), "Marit") << r.typed;
    // A new dialog is dropped while one is up, so without closing this alert the next round would
    // read the old text.
    DialogBox::ForceCloseDialogWithCancelCallback();
    Frame();
  }
  EXPECT_EQ(PlayerProfile::guestAvatarIndex(), 6);
  // Gives a refused name that was sent after all the time to arrive, so that the check below would
  // see it.
  PumpFor(300ms);
  EXPECT_EQ(ServerName(session), "Marit") << "no refused name reaches the backend";

  // The signs are dropped, the ends trimmed and each run of spaces becomes one, which leaves "Tove
  // the 2nd".
  Save("  Tove!!  the   2nd ");
  ASSERT_TRUE(Until([&] { return Shown("ProfileWindow") && !Game::tweeningUI; }));
  EXPECT_EQ(PlayerPreference::playerName(), "Tove the 2nd");
  EXPECT_EQ(title().profileWindowPlayerNameLabel->text, "Tove the 2nd");
  // The main menu has room for six characters, the space included: "Tove t".
  EXPECT_EQ(title().mainMenuProfileNameLabel->text, "Tove t");
  EXPECT_EQ(title().mainMenuProfileImage->sprite, "Avatars/avatar_06");
  // Saving does not wait for the backend, so the account is polled until one reading holds both
  // new values. The avatar is stored there as its plain index, in text form.
  EXPECT_TRUE(Until([&] {
    const nlohmann::json account = ServerAccount(session);
    return account["display_name"] == "Tove the 2nd" && account["avatar_url"] == "6";
  }));
}

TEST_F(TitleProfile, LeavingTheUpdateWindowPutsBackTheAvatarItOpenedWith) {
  ToTheMainMenu(Session::Online);
  Tap("ProfileButton");
  // The second round opens the window on the profile the first one left, so it too relies on
  // avatar 4 having been put back.
  for (const bool byBackKey : {false, true}) {
    OpenUpdateWindow();
    Tap(std::string(kAvatars) + "Avatar_2");
    Save("x");  // refused, but the picked avatar is stored
    DialogBox::ForceCloseDialogWithCancelCallback();
    Frame();
    EXPECT_EQ(PlayerProfile::guestAvatarIndex(), 2);
    if (byBackKey) {
      Back();
      Wait(1.2);
    } else {
      Tap("UpdateProfileWindow/Frame/CloseButton");
    }
    EXPECT_EQ(PlayerProfile::guestAvatarIndex(), 4) << (byBackKey ? "back key" : "close mark");
    ASSERT_TRUE(Until([&] { return Shown("ProfileWindow") && !Game::tweeningUI; }));
    EXPECT_FALSE(Shown("UpdateProfileWindow"));
  }
}

TEST_F(TitleProfile, LoggingOutLeadsToTheLoginAndANewLoginBringsThePlayersDataBack) {
  ToTheMainMenu(Session::Online);
  BackendManager& session = *BackendManager::Current();
  const std::string account = session.client()->player_id();
  PlayerProfile::AddCoins(250);
  PlayerProfile::UpdatePlayerXP(130, true);
  const int coins = PlayerProfile::totalCoins();
  const int xp = PlayerProfile::playerXP();
  // Both values must have reached the backend before the log-out, because the end of the test
  // expects them back from there. The backend holds the experience as text, hence the quoted
  // number.
  ASSERT_TRUE(Until([&] {
    return ServerCoins(session) == coins && ServerData(session)["playerXP"]["value"] == "130";
  }));

  Tap("SettingsButton");
  Tap("LogOutButton");
  EXPECT_EQ(DialogBody(), GetLocTxt(LKeys::AREYOUSURETOLOGOUT));
  // Answering no must leave both the screen and the login as they were; the same button is then
  // used again for the real log-out.
  ClickTheDialog(false);
  EXPECT_EQ(Game::uiScreen(), UIScreens::SettingsScreen) << "cancelled";
  EXPECT_TRUE(PlayerPreference::isLoggedIn());

  Tap("LogOutButton");
  ClickTheDialog(true);
  ASSERT_TRUE(Until([&] { return Shown("GuestLoginWindow") && !Game::tweeningUI; }));
  EXPECT_EQ(Game::uiScreen(), UIScreens::LoginScreen);
  EXPECT_FALSE(PlayerPreference::isLoggedIn());
  // No avatar is chosen after a log-out, which the index shows as -1.
  EXPECT_EQ(PlayerProfile::guestAvatarIndex(), -1);
  EXPECT_EQ(title().guestNameInputField->text, "");

  // The next login on this device is the same account, with its coins and experience.
  // What this device kept plays no part: the values come from the account.
  PlayerProfile::ResetForNewRun();
  PlayerPreference::playerXP(0);
  engine::PlayerPrefs::SetInt("coins", 0);
  // These two checks show that the local values are really gone; without them, equal numbers after
  // the login would prove nothing about the account.
  ASSERT_NE(PlayerProfile::totalCoins(), coins);
  ASSERT_EQ(PlayerProfile::playerXP(), 0);
  Tap("GuestLoginWindow/Frame/Content/Avatars/Avatar_1");
  title().guestNameInputField->SetText("Marit");
  Tap("SubmitButton");
  ASSERT_TRUE(Until([&] { return OnMainMenu(); }, 20s));
  // The coins label runs up to its value in a tween, so it is compared only after that has ended.
  Wait(1.5);
  EXPECT_TRUE(PlayerPreference::isLoggedIn());
  EXPECT_EQ(PlayerProfile::backendID(), account);
  EXPECT_EQ(PlayerProfile::totalCoins(), coins);
  EXPECT_EQ(PlayerProfile::playerXP(), xp);
  EXPECT_EQ(title().mainMenuCoinsLabel->text, std::to_string(coins));
  EXPECT_EQ(title().mainMenuLevelLabel->text,
            GetLocTxt(LKeys::LEVEL) + " " + std::to_string(Game::curLevel));
  EXPECT_EQ(Game::curLevel, 2);  // 130 XP: level 2 takes 125
}

}  // namespace
}  // namespace bluff::testing

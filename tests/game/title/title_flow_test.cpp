// The title scene as a player meets it: the first launch (language, guest name, login, main
// menu), the backend down at the start, the redirect documents, the guest name's checks and the
// back key.
#include "backend_process.h"
#include "engine/services/player_prefs.h"
#include "game/economy/game_redirect_system.h"
#include "title_fixture.h"

namespace bluff::testing {
namespace {

// Plays the title scene from launch to the main menu with taps and key presses, then compares what
// is on screen with the stored preferences, the requests the backend has seen and the addresses
// opened. A first launch goes through UpToTheGuestLogin, an avatar tap and Submit, and ends when
// OnMainMenu holds; a returning player's test sets the preferences by hand and calls Launch
// directly. Configuration, backend address, network state and preferences have to be set before
// the launch, which creates the session and loads the scene.
class TitleFlow : public TitleTest {
 protected:
  // From the first launch's splash to the guest login window, the language chosen on the way.
  void UpToTheGuestLogin(const std::string& languageButton) {
    Launch();
    ASSERT_TRUE(
        Until([&] { return Game::uiScreen() == UIScreens::LoginScreen && !Game::tweeningUI; }));
    EXPECT_TRUE(Shown("SelectLanguage"));
    EXPECT_FALSE(Shown("GuestLoginWindow"));
    Tap(languageButton);
    // The tip first; the window a few seconds later.
    EXPECT_FALSE(Shown("GuestLoginWindow"));
    // Game time counted in frames: the tip's own delay, plus a second for the window to come up.
    Wait(IntroScreenUIController::kLanguageTipDelay + 1);
    ASSERT_TRUE(Shown("GuestLoginWindow"));
    EXPECT_FALSE(Shown("SelectLanguage"));
  }
  // The text goes straight into the field, but the button is really tapped. Tap also waits out the
  // press and 1.2 seconds more, so callers can read the resulting alert at once.
  void Submit(const std::string& typed) {
    title().guestNameInputField->SetText(typed);
    Tap("SubmitButton");
  }
  std::string Label(engine::Text* text) { return text ? text->text : std::string("<none>"); }
  void ExpectRedirectScreen(const char* document, bool forced);
};

TEST_F(TitleFlow, FirstLaunchChoosesTheLanguageLogsInAndShowsNameLevelAndCoins) {
  PlayerPreference::playerXP(0);
  UpToTheGuestLogin("Lang_Français");
  EXPECT_TRUE(PlayerPreference::defaultLangSelected());
  EXPECT_EQ(engine::PlayerPrefs::GetString("defaultSelectedLangCode", ""), "fr");
  EXPECT_EQ(CurrentLanguage(), LanguageCode::fr);

  Tap("Avatar_3");
  EXPECT_EQ(PlayerProfile::guestAvatarIndex(), 3);
  // The outer spaces go, the three inner ones become one and "!!" is dropped, which leaves
  // "Annabel Lee".
  Submit("  Annabel   Lee!! ");
  ASSERT_TRUE(Until([&] { return OnMainMenu(); }));
  Wait(1.5);  // the coin and level tweens

  BackendManager& session = *BackendManager::Current();
  EXPECT_TRUE(session.loggedInToCurrentSession());
  EXPECT_TRUE(PlayerPreference::isLoggedIn());
  EXPECT_EQ(PlayerPreference::playerName(), "Annabel Lee");
  // Polled, because the account's name may change on the server only after the menu is up.
  EXPECT_TRUE(Until([&] { return ServerAccount(session)["display_name"] == "Annabel Lee"; }));
  IntroScreenUIController& c = title();
  EXPECT_EQ(Label(c.mainMenuProfileNameLabel), "Annabe");  // cut to six characters
  // The expected value is read from the server, so the label has to match the backend's balance
  // and not merely a local one.
  EXPECT_EQ(Label(c.mainMenuCoinsLabel), std::to_string(ServerCoins(session)));
  EXPECT_EQ(Label(c.mainMenuLevelLabel),
            GetLocTxt(LKeys::LEVEL) + " " + std::to_string(Game::curLevel));
  // The enum key and the string key must reach the same text; a shifted key table would break
  // this.
  EXPECT_EQ(GetLocTxt(LKeys::LEVEL), LocalizationService().TextFor("LEVEL"));
  EXPECT_TRUE(Shown("LeaderboardButton"));  // the online game mode's buttons
  EXPECT_TRUE(engine::GameObject::Find("Version") != nullptr);
}

TEST_F(TitleFlow, GuestNamesAreCleanedAndCheckedBeforeTheLogin) {
  UpToTheGuestLogin("Lang_English");
  struct Case {
    const char* typed;
    bool pickAvatar;
    LKeys alert;
  };
  // The first name is fine and fails only for want of an avatar. " a  " cleans to one character
  // and "ab!!" to two, both too short, while "big bastard" is long enough and fails on its
  // wording.
  for (const Case& t :
       {Case{"Annabel", false, LKeys::CHOOSESUITABLEAVATAR},
        Case{" a  ", true, LKeys::PLAYERNAMEERROR}, Case{"ab!!", true, LKeys::PLAYERNAMEERROR},
        Case{"big bastard", true, LKeys::BADWORDINNAME}}) {
    // Clears the avatar picked in the previous case, which would otherwise still count as a
    // choice.
    PlayerProfile::guestAvatarIndex(-1);
    if (t.pickAvatar) Tap("Avatar_1");
    Submit(t.typed);
    EXPECT_EQ(DialogBody(), GetLocTxt(t.alert)) << t.typed;
    EXPECT_TRUE(Shown("GuestLoginWindow")) << t.typed << ": the window stays";
    EXPECT_FALSE(PlayerPreference::isLoggedIn());
    // The alert is closed before the next case, so that DialogBody reads that case's own alert.
    DialogBox::ForceCloseDialogWithCancelCallback();
    Frame();
  }
  // The checks run before the request: none of the four names reached the backend.
  EXPECT_EQ(Seen("POST", "login"), 0);
}

TEST_F(TitleFlow, TheOfflineGameModeStoresTheCleanedNameWithoutTheBackend) {
  UseConfig(/*online=*/false);
  Launch();
  ASSERT_TRUE(Until([&] { return Shown("GuestLoginWindow") && !Game::tweeningUI; }));
  // No avatar is tapped in this mode, yet the alert is about the name, and the valid name below
  // gets through.
  Submit("ab");
  EXPECT_EQ(DialogBody(), GetLocTxt(LKeys::PLAYERNAMEERROR));
  DialogBox::ForceCloseDialogWithCancelCallback();
  Submit("  a  b ");  // cleans to "a b": three characters
  ASSERT_TRUE(Until([&] { return OnMainMenu(); }));
  EXPECT_EQ(PlayerPreference::playerName(), "a b");
  EXPECT_TRUE(PlayerPreference::isLoggedIn());
  EXPECT_FALSE(Shown("LeaderboardButton"));
}

TEST_F(TitleFlow, TheBackendDownAtTheFirstLaunchStillLeadsToTheMainMenu) {
  BackendDown();
  UpToTheGuestLogin("Lang_Deutsch");
  Tap("Avatar_0");
  Submit("Hedda");
  // Allows 20 seconds of real time instead of the default 15, as the login has to fail first.
  ASSERT_TRUE(Until([&] { return OnMainMenu(); }, 20s));
  EXPECT_TRUE(Game::playingOffline);
  EXPECT_EQ(PlayerPreference::playerName(), "Hedda");
  EXPECT_FALSE(PlayerPreference::isLoggedIn());  // the next start tries the login again
  EXPECT_EQ(Label(title().mainMenuCoinsLabel), std::to_string(PlayerProfile::totalCoins()));
  // Online tables need the service; the offline one is open.
  DialogBox::ForceCloseDialogWithCancelCallback();
  // The full path picks the online table's button; a bare "PlayButton" would take the first object
  // of that name.
  Tap("MainMenuScreen/Tables/OnlineTable/PlayButton");
  EXPECT_TRUE(Shown("MainMenuScreen/NoInternetFound"));
  EXPECT_FALSE(engine().IsSceneLoaded(std::string(Game::GameScene)));
}

TEST_F(TitleFlow, AFirstLaunchWithoutANetworkPlaysOfflineUnderTheTypedName) {
  SetOnline(false);
  UpToTheGuestLogin("Lang_Italiano");
  Tap("Avatar_2");
  Submit("Lina");
  ASSERT_TRUE(Until([&] { return OnMainMenu(); }));
  EXPECT_TRUE(Game::playingOffline);
  EXPECT_EQ(PlayerPreference::playerName(), "Lina");
  // Unlike with a backend that is down, the login is not even attempted when there is no network.
  EXPECT_EQ(Seen("POST", "login"), 0);
}

TEST_F(TitleFlow, AReturningPlayerWithTheBackendDownGoesStraightToTheMainMenu) {
  BackendDown();
  // These preferences stand for an earlier launch, so neither the language nor the guest name is
  // asked for.
  PlayerPreference::isLoggedIn(true);
  PlayerPreference::loginType(LoginType::Guest);
  PlayerPreference::defaultLangSelected(true);
  PlayerPreference::playerName("Marit");
  Launch();
  ASSERT_TRUE(Until([&] { return OnMainMenu(); }, 20s));
  EXPECT_EQ(Label(title().mainMenuProfileNameLabel), "Marit");
  EXPECT_EQ(Label(title().mainMenuCoinsLabel), std::to_string(PlayerProfile::totalCoins()));
}

// A redirect document, set on the backend as its admin does, leads to its own dialog once the
// player has logged in; its download answer opens the download page.
void TitleFlow::ExpectRedirectScreen(const char* document, bool forced) {
  // Stored before the launch, so the document is already there when the login has gone through.
  ASSERT_EQ(backend::testing::RunAdmin(live_.database(),
                                       {"set-title-data", "gameredirectconfig", document})
                .exit_code,
            0);
  PlayerPreference::isLoggedIn(true);
  PlayerPreference::loginType(LoginType::Guest);
  PlayerPreference::defaultLangSelected(true);
  Launch();
  ASSERT_TRUE(Until([&] { return OnMainMenu() && DialogBox::showingDialog(); }, 20s));
  Wait(1);
  Dialog* box = dialog();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->body->text, GetLocTxt(LKeys::DOWNLOADMESSAGE));
  // A forced update offers only the OK button, which then is the download answer; an optional one
  // offers yes and no.
  EXPECT_EQ(box->okButton->gameObject()->activeInHierarchy(), forced);
  EXPECT_EQ(box->noButton->gameObject()->activeInHierarchy(), !forced);
  MarloUiFramework::UIButton* download = forced ? box->okButton : box->yesButton;
  ASSERT_TRUE(events().Tap(download->gameObject()));
  Wait(1.5);
  ASSERT_FALSE(platform_.openedUrls().empty());
  // The id at the end is the document's "targetstoreidandroid" value.
  EXPECT_EQ(platform_.openedUrls().back(), "https://bluff.example.org/download?id=org.bluff.next");
  EXPECT_EQ(DialogBox::showingDialog(), forced) << "an outdated build stays at the update";
}

TEST_F(TitleFlow, ASuspendedBuildOffersTheNewAppAfterTheLogin) {
  ExpectRedirectScreen(R"({"suspended": true, "targetstoreidandroid": "org.bluff.next"})", false);
}

TEST_F(TitleFlow, AnOutdatedBuildCannotGetPastTheUpdateAfterTheLogin) {
  // Differs from the optional case only by "forceupdate", which takes away the way to decline.
  ExpectRedirectScreen(
      R"({"suspended": true, "forceupdate": true, "targetstoreidandroid": "org.bluff.next"})",
      true);
}

TEST_F(TitleFlow, TheBackKeyClosesTheTablePanelFirstThenAsksToQuit) {
  UseConfig(/*online=*/false);
  PlayerPreference::isLoggedIn(true);
  Launch();
  ASSERT_TRUE(Until([&] { return OnMainMenu(); }));
  // Press and release are queued together and handled in the next frame; the wait then lets the
  // panel, page or dialog finish its change before the checks.
  auto back = [&] {
    events().QueueKeyDown(engine::Key::Escape);
    events().QueueKeyUp(engine::Key::Escape);
    Frame();
    Wait(1.2);
  };
  Tap("MainMenuScreen/Tables/OfflineTable/EditButton");
  ASSERT_TRUE(Shown("MainMenuScreen/TableScreen"));
  back();
  EXPECT_FALSE(Shown("MainMenuScreen/TableScreen"));
  EXPECT_TRUE(Shown("MainMenuScreen/Tables"));
  EXPECT_FALSE(DialogBox::showingDialog());

  Tap("SettingsButton");
  ASSERT_EQ(Game::uiScreen(), UIScreens::SettingsScreen);
  back();
  EXPECT_EQ(Game::uiScreen(), UIScreens::MainMenuScreen);

  // With no panel open and the main menu showing, back has nothing left to close and asks about
  // quitting.
  back();
  EXPECT_EQ(DialogBody(), GetLocTxt(LKeys::QUITCONFIRMATION));
  back();  // the dialog closes with its cancel answer; the game goes on
  EXPECT_FALSE(DialogBox::showingDialog());
  EXPECT_FALSE(engine().quitRequested());
}

}  // namespace
}  // namespace bluff::testing

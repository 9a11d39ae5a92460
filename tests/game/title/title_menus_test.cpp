// The main menu's entries and the settings' links, tapped as a player would, online and logged
// in, offline, and without a backend session; the profile's editing against the real backend;
// log-out and a new login; the language switch; the news.
#include "backend_process.h"
#include "engine/services/player_prefs.h"
#include "game/economy/game_redirect_system.h"
#include "title_menus_fixture.h"

namespace bluff::testing {
namespace {

using backend::testing::RunAdmin;

// What an entry does when its checks pass.
enum class Outcome { Window, ShareToast, NoVideoToast, OpensAddress };

constexpr const char* kShareLinks = "Get it at https://bluff.example.org/download";

struct Entry {
  const char* button;
  Outcome outcome;
  const char* shows;  // the window, or the address opened
  bool needsNetwork;
  bool needsAccount;
};

class TitleMenuEntries : public TitleMenus, public ::testing::WithParamInterface<Session> {
 public:
  void RunEntries(const std::vector<Entry>& entries) {
    const Session session = GetParam();
    for (const Entry& e : entries) {
      const std::string detail = std::string(e.button) + " (" + SessionName(session) + ")";
      const size_t urlsBefore = platform_.openedUrls().size();
      platform_.SetClipboard("");
      Tap(e.button);
      // A window that loads its content has its answer first.
      Until([] { return !DialogBox::showingLoadingScreen(); }, 5s);
      Wait(0.2);
      auto happened = [&]() -> bool {
        switch (e.outcome) {
          case Outcome::Window:
            return Shown(e.shows);
          case Outcome::ShareToast:
            return ToastShows(LKeys::SHARETEXTCOPIED) &&
                   platform_.GetClipboard().find("I want to play Bluff with you") !=
                       std::string::npos &&
                   (session == Session::NoSession ||
                    platform_.GetClipboard().find(kShareLinks) != std::string::npos);
          case Outcome::NoVideoToast:  // this scene has no advert manager
            return ToastShows(LKeys::NOADSTOSHOW);
          case Outcome::OpensAddress:
            return platform_.openedUrls().size() == urlsBefore + 1 &&
                   platform_.openedUrls().back() == e.shows;
        }
        return false;
      };
      const bool offline = session == Session::Offline && e.needsNetwork;
      const bool noSession = session == Session::NoSession && e.needsAccount;
      if (offline || noSession) {
        EXPECT_EQ(DialogBody(),
                  GetLocTxt(offline ? LKeys::CHECKCONNECTION : LKeys::NOTLOGGEDINMESSAGE))
            << detail;
        EXPECT_FALSE(happened()) << detail;
      } else {
        // A window may tell what its content is (no friends yet, an empty board); never that
        // the network or the session is missing.
        EXPECT_NE(DialogBody(), GetLocTxt(LKeys::CHECKCONNECTION)) << detail;
        EXPECT_NE(DialogBody(), GetLocTxt(LKeys::NOTLOGGEDINMESSAGE)) << detail;
        EXPECT_TRUE(happened()) << detail;
      }
      Settle();
    }
  }
};

TEST_P(TitleMenuEntries, EveryEntryOpensItsWindowOrSaysWhyNot) {
  ASSERT_EQ(
      RunAdmin(live_.database(), {"add-news", "--title", "Tables", "--body", "Private"}).exit_code,
      0);
  const std::string shareDocument = std::string(R"({"message": ")") + kShareLinks + "\"}";
  ASSERT_EQ(RunAdmin(live_.database(), {"set-title-data", "shareurl", shareDocument}).exit_code, 0);
  ToTheMainMenu(GetParam());
  const std::string privacy = GameSkinData::currentGameData().privacyPolicyURL();
  const std::string social = GameSkinData::currentGameData().facebookPageURL();
  const std::string download = GameRedirectSystem::kDownloadPage;
  RunEntries({
      {"ProfileButton", Outcome::Window, "ProfileWindow", true, true},
      {"MainMenuScreen/PlayerBar/Picture", Outcome::Window, "ProfileWindow", true, true},
      {"FriendsButton", Outcome::Window, "FriendsWindow", true, true},
      {"StoreButton", Outcome::Window, "StoreWindow", true, true},
      {"LeaderboardButton", Outcome::Window, "LeaderboardWindow", true, true},
      {"AchievementsButton", Outcome::Window, "AchievementsWindow", true, true},
      {"NewsButton", Outcome::Window, "TitleNewsWindow", true, true},
      {"FreeRewardButton", Outcome::Window, "DailyRewardWindow", true, true},
      {"FreeCoinsButton", Outcome::NoVideoToast, "", true, false},
      {"MainMenuScreen/RulesButton", Outcome::Window, "GameRulesWindow", false, false},
      {"MainMenuScreen/HowToPlayButton", Outcome::Window, "HowToPlayWindow", false, false},
      // Last: sharing completes an achievement, whose banner then covers the top bar a while.
      {"ShareButton", Outcome::ShareToast, "", true, false},
  });
  Tap("SettingsButton");
  ASSERT_EQ(Game::uiScreen(), UIScreens::SettingsScreen);
  RunEntries({
      {"TermsOfUseButton", Outcome::OpensAddress, privacy.c_str(), true, false},
      {"FacebookPageButton", Outcome::OpensAddress, social.c_str(), true, false},
      {"MoreGamesButton", Outcome::OpensAddress, download.c_str(), true, false},
      {"RateButton", Outcome::OpensAddress, download.c_str(), true, false},
  });
  EXPECT_EQ(PlayerPreference::didRate(), GetParam() != Session::Offline);
}

INSTANTIATE_TEST_SUITE_P(Sessions, TitleMenuEntries,
                         ::testing::Values(Session::Online, Session::Offline, Session::NoSession),
                         [](const auto& info) { return std::string(SessionName(info.param)); });

}  // namespace
}  // namespace bluff::testing

namespace bluff::testing {
namespace {

class TitleMenuTexts : public TitleMenus {
 protected:
  // The visible texts of the title's canvas that still read as some key's English text while
  // that key reads otherwise in the current language (also as the start of a composed text).
  std::vector<std::string> TextsLeftInEnglish(const std::vector<std::string>& english) {
    std::vector<std::string> left;
    std::vector<engine::Text*> texts;
    engine::GameObject::Find("TitleCanvas")->GetComponentsInChildren(texts);
    for (const engine::Text* t : texts) {
      if (!t->gameObject()->activeInHierarchy() || t->text.empty()) continue;
      for (size_t k = 0; k < english.size(); ++k) {
        const std::string& en = english[k];
        if (en == GetLocTxt(static_cast<LKeys>(k))) continue;
        if (t->text == en || t->text.starts_with(en + " ") || t->text.starts_with(en + ":"))
          left.push_back(t->gameObject()->name() + ": " + t->text);
      }
    }
    return left;
  }
  // How many visible texts are, or start with, a text of the current language.
  int TextsInTheCurrentLanguage() {
    int count = 0;
    std::vector<engine::Text*> texts;
    engine::GameObject::Find("TitleCanvas")->GetComponentsInChildren(texts);
    for (const engine::Text* t : texts) {
      if (!t->gameObject()->activeInHierarchy() || t->text.empty()) continue;
      for (size_t k = 0; k < kLKeysCount; ++k)
        if (t->text.starts_with(GetLocTxt(static_cast<LKeys>(k))) &&
            LocalizationService().TextFor(std::string(LKeysName(static_cast<LKeys>(k)))).size() >
                3) {
          ++count;
          break;
        }
    }
    return count;
  }
};

TEST_F(TitleMenuTexts, TheLanguageSwitchRelabelsEveryVisibleTextAtOnce) {
  ToTheMainMenu(Session::Online);
  std::vector<std::string> english;
  for (size_t k = 0; k < kLKeysCount; ++k) english.push_back(GetLocTxt(static_cast<LKeys>(k)));
  Tap("SettingsButton");
  ASSERT_TRUE(events().Tap(Locate("SettingsScreen/Panel/LanguageButtons/Lang_Français")));
  // Frame by frame until the press lands: the texts are checked in the frame of the switch.
  for (int frame = 0; frame < 120 && CurrentLanguage() != LanguageCode::fr; ++frame) Frame();
  ASSERT_EQ(CurrentLanguage(), LanguageCode::fr);
  EXPECT_EQ(TextsLeftInEnglish(english), std::vector<std::string>{}) << "the settings";
  EXPECT_GE(TextsInTheCurrentLanguage(), 8);

  Back();
  ASSERT_TRUE(Until([&] { return OnMainMenu(); }));
  Wait(1);
  EXPECT_EQ(TextsLeftInEnglish(english), std::vector<std::string>{}) << "the main menu";
  EXPECT_EQ(title().mainMenuLevelLabel->text, GetLocTxt(LKeys::LEVEL) + " 0");
  // The windows built in English follow the language too, also those opened later.
  for (const char* button : {"ProfileButton", "StoreButton", "MainMenuScreen/RulesButton",
                             "MainMenuScreen/HowToPlayButton", "FriendsButton", "LeaderboardButton",
                             "AchievementsButton"}) {
    Tap(button);
    Until([] { return !DialogBox::showingLoadingScreen(); }, 5s);
    Wait(0.2);
    EXPECT_TRUE(title().IsAnyWindowOpen()) << button;
    EXPECT_EQ(TextsLeftInEnglish(english), std::vector<std::string>{}) << button;
    Settle();
  }
}

TEST_F(TitleMenuTexts, TheNewsWindowShowsTheNewestItem) {
  ASSERT_EQ(RunAdmin(live_.database(),
                     {"add-news", "--title", "Old", "--body", "Older", "--published-at", "100"})
                .exit_code,
            0);
  ASSERT_EQ(RunAdmin(live_.database(), {"add-news", "--title", "Private tables are here", "--body",
                                        "Share the code with your friends."})
                .exit_code,
            0);
  ToTheMainMenu(Session::Online);
  Tap("NewsButton", 0);
  EXPECT_TRUE(DialogBox::showingLoadingScreen());
  ASSERT_TRUE(Until([] { return !DialogBox::showingLoadingScreen(); }));
  EXPECT_TRUE(Shown("TitleNewsWindow"));
  EXPECT_EQ(title().titleNewsTitleText->text, "Private tables are here");
  EXPECT_EQ(title().titleNewsBodyText->text, "Share the code with your friends.");
}

TEST_F(TitleMenuTexts, WithoutNewsTheAlertClosesTheWindow) {
  ToTheMainMenu(Session::Online);
  Tap("NewsButton");
  ASSERT_TRUE(Until([&] { return DialogBox::showingDialog(); }));
  EXPECT_EQ(DialogBody(), GetLocTxt(LKeys::NONEWS));
  EXPECT_TRUE(Shown("TitleNewsWindow"));
  ASSERT_TRUE(events().Tap(dialog()->okButton->gameObject()));
  Frame();
  Wait(1.5);
  EXPECT_FALSE(Shown("TitleNewsWindow"));
}

// The back key while the news loads cancels the overlay and, in the same press, closes the
// window; the answer that comes later shows nothing.
TEST_F(TitleMenuTexts, BackWhileTheNewsLoadsClosesTheWindowAndTheLateAnswerIsDropped) {
  ToTheMainMenu(Session::Online);
  live_.proxy().SetMode(backendtest::HttpProxy::Mode::kSilent, 1, 600ms);
  Tap("NewsButton", 0.2);
  ASSERT_TRUE(DialogBox::showingLoadingScreen());
  Back();
  EXPECT_FALSE(DialogBox::showingLoadingScreen());
  Wait(1.5);
  EXPECT_FALSE(Shown("TitleNewsWindow"));
  PumpFor(1500ms);
  EXPECT_FALSE(DialogBox::showingDialog()) << DialogBody();
  EXPECT_FALSE(Shown("TitleNewsWindow"));
}

}  // namespace
}  // namespace bluff::testing

namespace bluff::testing {
namespace {

// The cross-promotion notice comes up on the seventh launch, after the login; its download
// answer opens the promoted game's page and is logged.
TEST_F(TitleMenus, TheSeventhLaunchShowsTheCrossPromotionAfterTheLogin) {
  ASSERT_EQ(RunAdmin(live_.database(),
                     {"set-title-data", "crosspromotiondata",
                      R"({"showad": true, "androidappurl": "https://bluff.example.org/next"})"})
                .exit_code,
            0);
  PlayerPreference::launchCount(6);  // this start is the seventh
  ReturningPlayerReachesTheMainMenu(Session::Online);
  ASSERT_EQ(PlayerPreference::launchCount(), 7);
  ASSERT_TRUE(Until([&] { return DialogBox::showingDialog(); }));
  EXPECT_EQ(dialog()->title->text, ToUpperText(GetLocTxt(LKeys::CHECKOUTNEWGAME)));
  const int logged = Seen("POST", "events");
  ASSERT_TRUE(events().Tap(dialog()->yesButton->gameObject()));
  Frame();
  Wait(1.2);
  ASSERT_FALSE(platform_.openedUrls().empty());
  EXPECT_EQ(platform_.openedUrls().back(), "https://bluff.example.org/next");
  EXPECT_TRUE(Until([&] { return Seen("POST", "events") > logged; }));
}

}  // namespace
}  // namespace bluff::testing

namespace bluff::testing {
namespace {

// The store offers its packs for show only: every buy button is off and the note says why.
TEST_F(TitleMenus, TheStoreShowsItsPacksUnavailable) {
  ToTheMainMenu(Session::Online);
  const int coins = PlayerProfile::totalCoins();
  Tap("StoreButton");
  ASSERT_TRUE(Shown("StoreWindow"));
  engine::GameObject* packs = Locate("StoreWindow/Frame/Content/Packs");
  ASSERT_NE(packs, nullptr);
  ASSERT_EQ(packs->childCount(), 4u);
  for (size_t i = 0; i < packs->childCount(); ++i) {
    engine::GameObject* buy = packs->GetChild(i)->FindChild("BuyButton");
    ASSERT_NE(buy, nullptr);
    auto* button = buy->GetComponent<MarloUiFramework::UIButton>();
    EXPECT_FALSE(button->IsInteractable()) << packs->GetChild(i)->name();
    int pressed = 0;
    auto counted = button->onButtonPress.Subscribe([&] { ++pressed; });
    events().Tap(buy);
    Frame();
    Wait(0.6);
    EXPECT_EQ(pressed, 0) << packs->GetChild(i)->name();
  }
  EXPECT_EQ(Locate("StoreWindow/Frame/Content/UnavailableNote")->GetComponent<engine::Text>()->text,
            GetLocTxt(LKeys::PURCHASESUNAVAILABLE));
  EXPECT_FALSE(DialogBox::showingDialog());
  EXPECT_EQ(PlayerProfile::totalCoins(), coins);
}

}  // namespace
}  // namespace bluff::testing

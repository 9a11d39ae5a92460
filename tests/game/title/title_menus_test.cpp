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
enum class Outcome { Window, ShareToast, DailyReward, OpensAddress };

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
      const int rewardsBefore = dailyRewardOpened_;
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
                       std::string::npos;
          case Outcome::DailyReward:
            return dailyRewardOpened_ == rewardsBefore + 1;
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
        EXPECT_FALSE(DialogBox::showingDialog()) << detail << ": " << DialogBody();
        EXPECT_TRUE(happened()) << detail;
      }
      Settle();
    }
  }
};

TEST_P(TitleMenuEntries, EveryEntryOpensItsWindowOrSaysWhyNot) {
  ASSERT_EQ(RunAdmin(live_.database(), {"add-news", "--title", "Tables", "--body", "Private"})
                .exit_code,
            0);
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
      {"FreeRewardButton", Outcome::DailyReward, "", true, true},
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

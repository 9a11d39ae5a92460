// The guest login: what it sends, the order in which it applies the answer, and the data one
// session leaves for the next.
#include <vector>

#include "account_fixture.h"
#include "game/account/boot_login.h"
#include "game/economy/currency.h"

namespace bluff::testing {
namespace {

TEST_F(AccountTest, LoginAppliesTheAnswerInOrderAndPublishesNameAndAvatar) {
  PlayerPreference::playerName("Ada");
  PlayerPreference::avatarIndex(3);
  BackendManager& session = CreateSession();
  std::vector<std::string> order;
  auto login = BackendManager::onLoginEvent.Subscribe(
      [&](bool ok, LoginType type, bool isNew, const std::string&) {
        order.push_back(std::string("login ") + (ok ? "ok " : "failed ") +
                        (type == LoginType::Guest ? "Guest" : "None") + (isNew ? " new" : ""));
        // The backend id and the stored login type come first.
        EXPECT_EQ(PlayerProfile::backendID(), session.client()->player_id());
        EXPECT_EQ(PlayerPreference::loginType(), LoginType::Guest);
      });
  auto coins = Currency::OnPlayerCoinsUpdatedEvent.Subscribe([&](int before, int now) {
    order.push_back("coins " + std::to_string(before) + "->" + std::to_string(now));
  });
  auto setup = BackendManager::onBackendSetupCompleteEvent.Subscribe(
      [&](bool ok) { order.push_back(ok ? "setup ok" : "setup failed"); });

  session.Login(LoginType::Guest);
  ASSERT_TRUE(Pump([&] { return order.size() == 3; }));
  EXPECT_EQ(order, (std::vector<std::string>{"login ok Guest new", "coins 0->1000", "setup ok"}));
  EXPECT_TRUE(session.loggedInToCurrentSession());
  EXPECT_TRUE(session.isNewAccount());
  EXPECT_TRUE(PlayerPreference::isLoggedIn());
  EXPECT_EQ(PlayerPreference::backendID(), session.client()->player_id());
  EXPECT_EQ(PlayerProfile::totalCoins(), 1000);
  EXPECT_EQ(PlayerPreference::coins(), 1000);

  // The device id (under 30 characters here) is the custom id; the name and the avatar index
  // reach the account, and the missing "playerXP" is written as "0" once.
  ASSERT_TRUE(Pump([&] {
    const auto account = ServerAccount(session);
    return account["display_name"] == "Ada" && account["avatar_url"] == "3" &&
           ServerData(session).contains("playerXP");
  }));
  EXPECT_EQ(ServerAccount(session)["custom_id"], platform_.DeviceUniqueId().substr(0, 30));
  EXPECT_EQ(ServerData(session)["playerXP"]["value"], "0");
  EXPECT_EQ(ServerData(session)["playerXP"]["permission"], "private");
  // playerXP, and the new account's fresh achievements set, saved at once.
  ASSERT_TRUE(Pump([&] { return ServerData(session).contains("achievements"); }));
  EXPECT_EQ(ServerData(session)["achievements"]["permission"], "private");
  EXPECT_EQ(Seen("PUT", "/data"), 2);
  // The Login event, with its login type.
  ASSERT_TRUE(Pump([&] { return Seen("POST", "/v1/events") == 1; }));
  for (const auto& request : live_.proxy().seen())
    if (request.path == "/v1/events") {
      const auto event = nlohmann::json::parse(request.body);
      EXPECT_EQ(event["name"], "Login");
      EXPECT_EQ(event["body"], (nlohmann::json{{"loginType", "Guest"}}));
    }
}

TEST_F(AccountTest, TheNextSessionFindsTheAccountAndItsData) {
  {
    BackendManager& first = LoggedInSession();
    PlayerProfile::playerXP(120);  // online: the backend copy too
    PlayerProfile::SubtractCoins(300);
    ASSERT_TRUE(Pump([&] {
      return ServerData(first)["playerXP"]["value"] == "120" && ServerCoins(first) == 700;
    }));
    engine::GameObject::Destroy(first.gameObject());
  }
  PlayerProfile::ResetForNewRun();
  PlayerPreference::playerXP(5);  // the phone's copy went its own way meanwhile
  PlayerPreference::coins(900);
  std::optional<int> xpEvent;
  auto xp = PlayerProfile::onPlayerXPModifiedEvent.Subscribe([&](int v) { xpEvent = v; });

  BackendManager& second = LoggedInSession();
  EXPECT_FALSE(second.isNewAccount());
  EXPECT_EQ(xpEvent, 120);
  EXPECT_EQ(PlayerProfile::playerXP(), 120);
  EXPECT_EQ(PlayerPreference::playerXP(), 120);
  EXPECT_EQ(PlayerProfile::totalCoins(), 700);  // the backend's balance wins at login
  EXPECT_EQ(PlayerPreference::coins(), 700);
  EXPECT_EQ(second.completeUserData.at("playerXP").value, "120");
}

TEST_F(AccountTest, TitleDataAndNewsSetByTheOperatorAreRead) {
  ASSERT_EQ(backend::testing::RunAdmin(live_.database(),
                                       {"set-title-data", "shareurl", R"({"message":"Play!"})"})
                .exit_code,
            0);
  ASSERT_EQ(backend::testing::RunAdmin(live_.database(),
                                       {"set-title-data", "gameredirectconfig", "{\"v\":1}"})
                .exit_code,
            0);
  BackendManager& session = LoggedInSession();
  EXPECT_EQ(session.shareUrlAvailablePlatformsMessage(), std::optional<std::string>("Play!"));
  EXPECT_EQ(session.gameRedirectConfig(), "{\"v\":1}");
  EXPECT_EQ(session.crossPromotionDataJSON(), "");

  std::optional<std::tuple<bool, std::string, std::string>> news;
  auto fetch = [&] {
    news.reset();
    session.FetchTitleNews([&](bool ok, const std::string& title, const std::string& body) {
      news.emplace(ok, title, body);
    });
    EXPECT_TRUE(Pump([&] { return news.has_value(); }));
  };
  fetch();
  EXPECT_EQ(*news, std::make_tuple(false, std::string(), std::string()));  // no items yet
  ASSERT_EQ(backend::testing::RunAdmin(live_.database(), {"add-news", "--title", "Old", "--body",
                                                          "a", "--published-at", "100"})
                .exit_code,
            0);
  ASSERT_EQ(backend::testing::RunAdmin(live_.database(),
                                       {"add-news", "--title", "New tables", "--body", "Four"})
                .exit_code,
            0);
  fetch();
  EXPECT_EQ(*news, std::make_tuple(true, std::string("New tables"), std::string("Four")));

  std::optional<std::pair<bool, std::string>> local;
  session.GetLocalPlayerTitleData(
      "nothing-here", [&](bool found, const std::string& value) { local.emplace(found, value); });
  EXPECT_EQ(local, std::make_pair(false, std::string()));
}

TEST_F(AccountTest, BootLoginWaitsForTheLoginThenReadsTheGamesPlayed) {
  CreateSession();
  PlayerPreference::gamesPlayed(9);  // counted offline before this account existed
  bool went_on = false;
  auto* boot =
      engine::GameObject::Create("Intro")->AddComponent<BootLogin>([&] { went_on = true; });
  Frame();
  EXPECT_TRUE(boot->waiting());
  EXPECT_FALSE(went_on);
  ASSERT_TRUE(Pump([&] { return went_on; }));
  EXPECT_TRUE(BackendManager::Current()->loggedInToCurrentSession());
  // A new account has no count: it starts at 0 and the backend gets "0".
  EXPECT_EQ(PlayerProfile::gamesPlayed(), 0);
  ASSERT_TRUE(
      Pump([&] { return ServerData(*BackendManager::Current())["gamesPlayed"]["value"] == "0"; }));
}

}  // namespace
}  // namespace bluff::testing

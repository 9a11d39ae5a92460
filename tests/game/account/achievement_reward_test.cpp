// Achievement rewards against the backend's real wallet: an achievement completed by its steps
// raises the server's balance by its reward exactly once, also when the payment's answer is lost
// and the save fails (both tried again), and when the app quits before its answers came back and
// a new run over the same prefs file logs in to the same account.
#include <memory>
#include <optional>

#include "account_fixture.h"
#include "engine/services/prefs_store.h"

namespace bluff::testing {
namespace {

using Mode = backendtest::HttpProxy::Mode;

constexpr int kStartingCoins = 1000;
constexpr int kReward = 250;
constexpr int kWinsToComplete = 5;

class AchievementRewardTest : public AccountTest {
 protected:
  AchievementRewardTest() {
    BackendManager::config.achievements = {
        {"win5games", "Win 5 games", kWinsToComplete, kReward, "UI/trophy"},
        {"play1game", "Play a game", 1, 0, "UI/crown"}};
  }

  // What the game counts when a match is won.
  static void WinAMatch() { CountAchievementSteps(AchievementKeys::kWins); }

  // The entry the server holds in the player's "achievements" document, if any.
  std::optional<nlohmann::json> StoredEntry(BackendManager& session, const std::string& id) {
    const auto data = ServerData(session);
    if (!data.contains("achievements")) return std::nullopt;
    const auto document =
        nlohmann::json::parse(data["achievements"]["value"].get<std::string>(), nullptr, false);
    if (!document.is_object() || !document.contains("achievements")) return std::nullopt;
    for (const auto& entry : document["achievements"])
      if (entry.value("achievementID", "") == id) return entry;
    return std::nullopt;
  }
  bool StoredAsPaid(BackendManager& session) {
    const auto entry = StoredEntry(session, "win5games");
    return entry && (*entry)["completed"] == true && (*entry)["rewardPaid"] == true;
  }

  // The app quits with whatever is still on the way, and starts again: the prefs file is read
  // afresh and the session is new; it logs in to the same account (the device's identifier).
  BackendManager& RestartAndLogIn(BackendManager& old) {
    engine::GameObject::DestroyImmediate(old.gameObject());
    engine::PlayerPrefs::Save();
    PlayerProfile::ResetForNewRun();
    restarted_ = std::make_unique<engine::PrefsStore>(prefs_.dir() / "prefs.json");
    EXPECT_EQ(restarted_->Load(), engine::PrefsStore::LoadResult::Loaded);
    scope_.emplace(restarted_.get());
    live_.proxy().SetMode(Mode::kForward);
    BackendManager& session = LoggedInSession();
    EXPECT_FALSE(session.isNewAccount());
    return session;
  }

  // The balance settles at `coins` and stays there a while (a second payment would show).
  void ExpectServerCoinsStay(BackendManager& session, std::int64_t coins) {
    ASSERT_TRUE(Pump([&] { return ServerCoins(session) == coins; })) << ServerCoins(session);
    PumpFor(300ms);
    EXPECT_EQ(ServerCoins(session), coins);
  }

 private:
  std::unique_ptr<engine::PrefsStore> restarted_;
  std::optional<engine::ScopedPrefsStore> scope_;
};

TEST_F(AchievementRewardTest, CompletedByItsStepsItPaysOnceAndLaterStepsPayNothing) {
  BackendManager& session = LoggedInSession();
  int completions = 0;
  auto sub = AchievementsHandler::onAchievementComplete.Subscribe(
      [&](const Achievement& a) { completions += a.achievementID() == "win5games"; });
  for (int i = 1; i < kWinsToComplete; ++i) WinAMatch();
  PumpFor(200ms);
  EXPECT_EQ(ServerCoins(session), kStartingCoins) << "nothing is paid before the last step";
  WinAMatch();
  ASSERT_TRUE(Pump([&] { return StoredAsPaid(session); }));
  for (int i = 0; i < 3; ++i) WinAMatch();
  ExpectServerCoinsStay(session, kStartingCoins + kReward);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(PlayerProfile::totalCoins(), kStartingCoins + kReward);
  EXPECT_EQ(Seen("POST", "/v1/currencies/CN/add"), 1);
}

TEST_F(AchievementRewardTest, ALostPaymentAnswerAndAFailedSaveAreTriedAgainAndPayOnce) {
  BackendManager& session = LoggedInSession();
  ASSERT_TRUE(Pump([&] { return StoredEntry(session, "win5games").has_value(); }));
  for (int i = 1; i < kWinsToComplete; ++i) WinAMatch();
  // The payment reaches the wallet, but its answer comes after the client gave up; every
  // request after it (the save and all its tries, the payment's own retries) is refused.
  live_.proxy().SetMode(Mode::kForwardLate, 1, 1500ms);
  WinAMatch();
  ASSERT_TRUE(Pump([&] { return ServerCoins(session) == kStartingCoins + kReward; }));
  live_.proxy().SetMode(Mode::kUnavailable);
  PumpFor(1500ms);  // the save is due after half a second of game time
  ASSERT_FALSE(StoredAsPaid(session));
  live_.proxy().SetMode(Mode::kForward);
  // The tracker pays again (the wallet answers "replayed") and saves what it now knows.
  ASSERT_TRUE(Pump([&] { return StoredAsPaid(session); }, 20s));
  ExpectServerCoinsStay(session, kStartingCoins + kReward);
  EXPECT_GE(Seen("POST", "/v1/currencies/CN/add"), 2);
  EXPECT_EQ(PlayerProfile::totalCoins(), kStartingCoins + kReward);
}

// What reached the server before the app quit with its answers still on the way.
struct QuitCase {
  const char* name;
  bool saveArrived;  // the document says completed (not paid); else it still counts 4 wins
};

class RewardAcrossRestartTest : public AchievementRewardTest,
                                public ::testing::WithParamInterface<QuitCase> {};

TEST_P(RewardAcrossRestartTest, TheNewRunPaysNothingMore) {
  BackendManager& first = LoggedInSession();
  ASSERT_TRUE(Pump([&] { return StoredEntry(first, "win5games").has_value(); }));
  for (int i = 1; i < kWinsToComplete; ++i) WinAMatch();
  ASSERT_TRUE(Pump([&] {
    const auto entry = StoredEntry(first, "win5games");
    return entry && (*entry)["completedSteps"] == kWinsToComplete - 1;
  }));
  // Everything is applied on the server, and no answer comes back before the quit.
  live_.proxy().SetMode(Mode::kForwardLate, -1, 3s);
  WinAMatch();
  if (GetParam().saveArrived) {
    ASSERT_TRUE(Pump([&] {
      const auto entry = StoredEntry(first, "win5games");
      return entry && (*entry)["completed"] == true;
    }));
    EXPECT_EQ(StoredEntry(first, "win5games").value()["rewardPaid"], false);
  }
  // Without frames the save (due later in game time) never starts.
  ASSERT_TRUE(backendtest::PumpUntil(
      [] {}, [&] { return ServerCoins(first) == kStartingCoins + kReward; }));

  BackendManager& second = RestartAndLogIn(first);
  if (!GetParam().saveArrived) {
    WinAMatch();  // the fifth win, counted again: it completes again and pays again
  }
  ASSERT_TRUE(Pump([&] { return StoredAsPaid(second); }, 20s));
  ExpectServerCoinsStay(second, kStartingCoins + kReward);
  EXPECT_EQ(PlayerProfile::totalCoins(), kStartingCoins + kReward);
}

INSTANTIATE_TEST_SUITE_P(Quits, RewardAcrossRestartTest,
                         ::testing::Values(QuitCase{"BeforeTheSaveWasSent", false},
                                           QuitCase{"BeforeTheSavesAnswer", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bluff::testing

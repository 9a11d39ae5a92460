#pragma once
// The game's account side on the fake clock, against the real bluff-backend (SQLite, through the
// misbehaving proxy): a prefs store and a device of its own per test, the shipped configuration
// (an online build) or a copy made offline, and the session created as the boot scene does.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/game_object.h"
#include "engine/services/headless_platform_services.h"
#include "game/account/backend_manager.h"
#include "game/account/player_preference.h"
#include "game/account/player_profile.h"
#include "game/common/game.h"
#include "game/config/config_resources.h"
#include "game/config/game_skin_data.h"
#include "live_backend.h"
#include "support/engine_fixture.h"
#include "support/temp_prefs.h"

namespace bluff::testing {

using namespace std::chrono_literals;

class AccountTest : public testsupport::EngineTest {
 protected:
  AccountTest()
      : prefs_("bluff_account"),
        platform_({.data_dir = prefs_.dir()}),
        platform_scope_(&platform_),
        // The tests ask the server what it holds far more often than a game would.
        live_({"--max-requests-per-ticket", "100000", "--max-requests-per-address", "100000"}) {
    Game::ResetForNewRun();
    PlayerProfile::ResetForNewRun();
    UseConfig(/*online=*/true);
    PlayerPreference::InitialiseOnFirstLaunch();
    BackendManager::config.address = live_.proxy().base_url();
    BackendManager::config.transport.read_timeout = 500ms;
    BackendManager::config.transport.retry_delay = 10ms;
  }
  ~AccountTest() override {
    DestroyEngine();
    PlayerProfile::ResetForNewRun();
    Game::ResetForNewRun();
    BackendManager::config = {};
    GameSkinData::ResetCache();
    std::error_code ignored;
    if (!config_copy_.empty()) std::filesystem::remove_all(config_copy_, ignored);
  }

  // The shipped configuration (its game mode is Online), or a copy whose game mode is Offline.
  void UseConfig(bool online) {
    const std::filesystem::path shipped = std::filesystem::path(BLUFF_TEST_ASSETS) / "config";
    if (online) {
      GameSkinData::UseResources(ConfigResources(shipped));
      return;
    }
    config_copy_ = prefs_.dir() / "config";
    std::filesystem::copy(shipped, config_copy_, std::filesystem::copy_options::recursive);
    const auto file = config_copy_ / "game_data" / "bluff.json";
    nlohmann::json data = nlohmann::json::parse(std::ifstream(file));
    data["gameMode"] = "Offline";
    std::ofstream(file) << data.dump(2);
    GameSkinData::UseResources(ConfigResources(config_copy_));
  }

  BackendManager& CreateSession() {
    auto* object = engine::GameObject::Create("BackendManager");
    return *object->AddComponent<BackendManager>();
  }
  // A session that logged in; fails the test otherwise.
  BackendManager& LoggedInSession() {
    BackendManager& session = CreateSession();
    std::optional<bool> done;
    auto sub = BackendManager::onBackendSetupCompleteEvent.Subscribe([&](bool ok) { done = ok; });
    session.Login(LoginType::Guest);
    EXPECT_TRUE(Pump([&] { return done.has_value(); }));
    EXPECT_TRUE(done.value_or(false));
    return session;
  }
  bool Pump(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
    return backendtest::PumpUntil([&] { Frame(); }, done, limit);
  }
  void PumpFor(std::chrono::milliseconds span) {
    backendtest::PumpFor([&] { Frame(); }, span);
  }
  void SetOnline(bool online) {
    platform_.SetReachability(online ? engine::Reachability::ReachableViaLocalAreaNetwork
                                     : engine::Reachability::NotReachable);
  }
  // What the server holds for the logged-in player.
  nlohmann::json ServerData(BackendManager& session) {
    return live_.direct()
        .Get(backend::testing::PlayerDataPath(session.client()->player_id()),
             session.client()->ticket())
        .json["data"];
  }
  std::int64_t ServerCoins(BackendManager& session) {
    return live_.direct()
        .Get("/v1/currencies", session.client()->ticket())
        .json["currencies"]["CN"];
  }
  nlohmann::json ServerAccount(BackendManager& session) {
    return live_.direct().Get("/v1/account", session.client()->ticket()).json;
  }
  int Seen(const std::string& method, const std::string& path_part) {
    int n = 0;
    for (const auto& request : live_.proxy().seen())
      if (request.method == method && request.path.find(path_part) != std::string::npos) ++n;
    return n;
  }

  testsupport::TempPrefs prefs_;
  engine::HeadlessPlatformServices platform_;
  engine::ScopedPlatform platform_scope_;
  backendtest::LiveBackend live_;
  std::filesystem::path config_copy_;
};

}  // namespace bluff::testing

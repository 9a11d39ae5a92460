/*
 * Gives the config tests their files: paths to the shipped configuration, a folder per test, and
 * builders for game data and skin documents. Tests write what they need through Write and pass
 * resources() to the loaders. The destructor also clears the state that the skin code keeps
 * outside the folder.
 */
#pragma once
// A scratch config folder with real files, removed afterwards, plus the shipped game data as a
// valid starting point that each test bends into the case it needs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "game/common/game.h"
#include "game/config/config_resources.h"
#include "game/config/game_skin_data.h"

namespace configtest {

inline std::filesystem::path ShippedConfig() {
  return std::filesystem::path(BLUFF_TEST_ASSETS) / "config";
}

// Parsed anew on each call, so callers may change their copy. A missing file makes the parse
// throw.
inline nlohmann::json ShippedGameData() {
  std::ifstream in(ShippedConfig() / "game_data" / "bluff.json");
  return nlohmann::json::parse(in);
}

class ConfigFolder : public ::testing::Test {
 protected:
  ConfigFolder() {
    std::random_device rd;
    // Two random numbers in the name keep tests that run at the same time from sharing a folder.
    dir_ = std::filesystem::temp_directory_path() /
           ("bluff-config-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(dir_);
  }
  ~ConfigFolder() override {
    std::error_code ec;
    // The error_code overload reports failure without throwing; an exception leaving a destructor
    // would end the program.
    std::filesystem::remove_all(dir_, ec);
    // Skins cached from this folder would otherwise be seen by the next test.
    bluff::GameSkinData::ResetCache();
    bluff::Game::useGameSkinCleaner = false;
  }

  std::filesystem::path Write(const std::string& relative, const std::string& text) {
    const auto path = dir_ / relative;
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  std::filesystem::path Write(const std::string& relative, const nlohmann::json& document) {
    return Write(relative, document.dump(2));
  }
  nlohmann::json GameDataTitled(const std::string& title) {
    auto data = ShippedGameData();
    data["gameTitle"] = title;
    return data;
  }
  nlohmann::json Skins(nlohmann::json skins, int index = 0) {
    return {{"gameUIStates", nlohmann::json::array()},
            {"gameWindowTypes", nlohmann::json::array()},
            {"skins", std::move(skins)},
            {"skinIndex", index}};
  }
  bluff::ConfigResources resources() const { return bluff::ConfigResources(dir_); }
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

}  // namespace configtest

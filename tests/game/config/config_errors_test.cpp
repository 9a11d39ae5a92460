/*
 * Checks that bad configuration is reported as a ConfigError whose message names the file, the
 * field and the problem. Each test writes files into the scratch folder, runs a loader through
 * ErrorOf and searches the message for the expected parts. Matching parts instead of whole
 * messages leaves the wording around them free to change. The cases cover game data, skin files,
 * achievements and the search for the assets folder.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "config_fixture.h"
#include "game/config/achievement.h"
#include "game/config/config_error.h"
#include "game/config/game_skin_data.h"

namespace {

using bluff::ConfigError;
using bluff::GameSkinData;
using nlohmann::json;

// Adds the helpers that turn a failing load into its message. The folder starts empty for each
// test, so a file exists just when the test has written it.
class ConfigErrors : public configtest::ConfigFolder {
 protected:
  // Runs `load`, which must fail; returns the message.
  std::string ErrorOf(const std::function<void()>& load) {
    // Only ConfigError is caught; another exception type escapes and fails the test. When nothing
    // is thrown, the failure is recorded and the empty text returned lets the caller carry on.
    try {
      load();
    } catch (const ConfigError& e) {
      return e.what();
    }
    ADD_FAILURE() << "no ConfigError";
    return "";
  }
  std::string LoadGameDataText(const std::string& text) {
    const auto file = Write("game_data/bluff.json", text);
    return ErrorOf([&] { bluff::GameData::Load(file, {}); });
  }
  std::string LoadGameData(const json& document) { return LoadGameDataText(document.dump()); }
  // Reports each missing part separately, so one run shows all gaps in a message.
  void ExpectNames(const std::string& message, std::initializer_list<std::string> parts) {
    for (const auto& part : parts)
      EXPECT_NE(message.find(part), std::string::npos) << "\"" << part << "\" not in: " << message;
  }
};

TEST_F(ConfigErrors, AMissingFileIsNamed) {
  const auto missing = dir() / "game_data" / "nowhere.json";
  ExpectNames(ErrorOf([&] { bluff::GameData::Load(missing, {}); }),
              {missing.string(), "cannot open"});
  // The scratch folder is still empty here, so the lookup fails for want of a skins file before
  // any game data is read.
  ExpectNames(ErrorOf([&] { GameSkinData::Find(resources()); }), {"game_skins", "no skins file"});
  ExpectNames(ErrorOf([&] { bluff::LoadAchievements(resources()); }),
              {"achievements.json", "cannot open"});
}

TEST_F(ConfigErrors, MalformedJsonGivesTheParsePosition) {
  // The colon after "gameMode" is left out on the third line of the text, which is the line the
  // message must give.
  const auto message = LoadGameDataText("{\n  \"gameVersion\": 1,\n  \"gameMode\" \"Online\"\n}");
  ExpectNames(message, {"bluff.json", "invalid JSON", "line 3"});
}

TEST_F(ConfigErrors, BadFieldsNameTheFieldAndWhatWasExpected) {
  struct Case {
    // Changes one thing in an otherwise valid document, so the error can come from that change
    // alone.
    std::function<void(json&)> bend;
    std::vector<std::string> expected;
  };
  // 1e12 parses as a floating-point number and is refused for its type, while 99999999999 is an
  // integer and is refused for its size. A wrong array element is named with its index, as in
  // "chatPresets[2]". The misspelt "gameTittle" shows that unknown fields are errors and not
  // ignored.
  const Case cases[] = {
      {[](json& d) { d.erase("rewardAdCoins"); }, {"\"rewardAdCoins\"", "missing", "integer"}},
      {[](json& d) { d["rewardAdCoins"] = "100"; },
       {"\"rewardAdCoins\"", "expected an integer", "found a string"}},
      {[](json& d) { d["useLogs"] = 1; }, {"\"useLogs\"", "expected a boolean"}},
      {[](json& d) { d["gameMode"] = "Hybrid"; },
       {"\"gameMode\"", "\"Hybrid\"", "Online, Offline"}},
      {[](json& d) { d["chatPresets"][2] = 5; }, {"\"chatPresets[2]\"", "expected a string"}},
      {[](json& d) { d["aiPlayerProfiles"][1].erase("avatarID"); },
       {"\"aiPlayerProfiles[1].avatarID\"", "missing"}},
      {[](json& d) { d["aiPlayerProfiles"][0]["avatarID"] = 16; },
       {"\"aiPlayerProfiles\"", "avatarID 16", "guestAvatars"}},
      {[](json& d) { d["gameTittle"] = "typo"; }, {"\"gameTittle\"", "unknown field"}},
      {[](json& d) { d["guestAvatars"] = json::array(); }, {"\"guestAvatars\"", "at least one"}},
      {[](json& d) { d["guestAvatars"][0] = "../secret"; },
       {"\"guestAvatars\"", "not a resource path"}},
      {[](json& d) { d["privacyPolicyURL"] = "privacy page"; },
       {"\"privacyPolicyURL\"", "absolute address"}},
      {[](json& d) { d["keystorePass"] = "x"; }, {"\"keystorePass\"", "BLUFF_KEYSTORE_PASS"}},
      {[](json& d) { d["bundleCode"] = 1e12; }, {"\"bundleCode\"", "expected an integer"}},
      {[](json& d) { d["bundleCode"] = 99999999999LL; }, {"\"bundleCode\"", "out of range"}},
      {[](json& d) { d = json::array(); }, {"the document", "expected an object"}},
  };
  for (const auto& c : cases) {
    // Each case bends a fresh copy; with a shared one, earlier faults would pile up and hide the
    // later ones.
    json document = configtest::ShippedGameData();
    c.bend(document);
    const auto message = LoadGameData(document);
    ExpectNames(message, {"bluff.json"});
    for (const auto& part : c.expected)
      EXPECT_NE(message.find(part), std::string::npos) << "\"" << part << "\" not in: " << message;
  }
}

TEST_F(ConfigErrors, SkinFilesAreCheckedToo) {
  // With one valid game data file in the folder, the errors below come from the skins file and not
  // from a lack of data.
  Write("game_data/a.json", GameDataTitled("a"));
  struct Case {
    json skins;
    std::vector<std::string> expected;
  };
  // A missing target is reported under its own file name, while a path that leaves the config
  // folder is blamed on skins.json, which holds it. The last row leaves out skinIndex altogether,
  // so it is required even with an empty list.
  const Case cases[] = {
      {Skins(json::array({{{"gameData", "game_data/missing.json"}}})),
       {"missing.json", "cannot open"}},
      {Skins(json::array({{{"gameData", "../outside.json"}}})),
       {"skins.json", "inside the config folder"}},
      {Skins(json::array({{{"uiData", "ui_data/x.json"}}})), {"\"skins[0].gameData\"", "missing"}},
      {Skins(json::array(), -1), {"\"skinIndex\"", "negative"}},
      {json{{"skins", json::array()}}, {"\"skinIndex\"", "missing"}},
  };
  for (const auto& c : cases) {
    Write("game_skins/skins.json", c.skins);
    const auto message = ErrorOf([&] { GameSkinData::Find(resources()); });
    for (const auto& part : c.expected)
      EXPECT_NE(message.find(part), std::string::npos) << "\"" << part << "\" not in: " << message;
  }
}

TEST_F(ConfigErrors, NoGameDataAnywhereIsAnError) {
  // An empty skin list makes the lookup fall back to the folders, and here there is no game_data
  // folder to fill it from.
  Write("game_skins/skins.json", Skins(json::array()));
  ExpectNames(ErrorOf([&] { GameSkinData::Find(resources()); }), {"skins.json", "no game data"});
}

TEST_F(ConfigErrors, AchievementCatalogueIsChecked) {
  // A complete, valid entry. The library reads a braced list as an object only if its elements are
  // pairs starting with a string, so {good, good} below becomes an array of two entries.
  const json good = {{"achievementID", "play1game"},
                     {"achievementTitle", "Play"},
                     {"stepsToComplete", 1},
                     {"completionReward", 50},
                     {"icon", "Icons/play"}};
  json zero_steps = good;
  zero_steps["stepsToComplete"] = 0;
  // In the first row both entries are valid alone; the repeated ID is reported at index 1, the
  // second occurrence.
  const std::pair<json, std::vector<std::string>> cases[] = {
      {json{{"achievements", {good, good}}}, {"\"achievements[1].achievementID\"", "twice"}},
      {json{{"achievements", {zero_steps}}}, {"\"achievements[0].stepsToComplete\"", "at least 1"}},
      {json{{"achievements", json::object()}}, {"\"achievements\"", "expected an array"}},
  };
  for (const auto& [document, expected] : cases) {
    Write("achievements.json", document);
    const auto message = ErrorOf([&] { bluff::LoadAchievements(resources()); });
    for (const auto& part : expected)
      EXPECT_NE(message.find(part), std::string::npos) << "\"" << part << "\" not in: " << message;
  }
}

TEST_F(ConfigErrors, AMissingAssetsFolderSaysHowToPointAtIt) {
  // No explicit folder is given, and the scratch folder has no assets/config to find.
  ExpectNames(ErrorOf([&] { bluff::ConfigResources::Locate(std::nullopt, {dir()}); }),
              {"assets/config", "BLUFF_ASSETS"});
  // An explicit folder without a usable config must be named in the message, and the empty list
  // offers no other place to look.
  ExpectNames(ErrorOf([&] { bluff::ConfigResources::Locate(dir().string(), {}); }),
              {dir().string(), "BLUFF_ASSETS"});
}

}  // namespace

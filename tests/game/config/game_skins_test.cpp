/*
 * Checks how the current skin is chosen and how the skin list is built and cached. Each test
 * writes game data files with distinct titles and a skins file, loads them through
 * GameSkinData::Find and reads the title back to see which skin was used. The cleaner flag and the
 * cache are static; the base fixture resets both.
 */
#include <gtest/gtest.h>

#include "config_fixture.h"
#include "game/common/game.h"
#include "game/config/game_skin_data.h"

namespace {

using bluff::GameSkinData;
using nlohmann::json;

class SkinsTest : public configtest::ConfigFolder {
 protected:
  // Skins whose game data titles are "skin0", "skin1", ... so a test can tell which one is used.
  bluff::GameSkins SkinsWith(int count, int index) {
    // Writes the game data files first, because Find loads those that the skins file names.
    json entries = json::array();
    for (int i = 0; i < count; ++i) {
      const std::string name = "game_data/skin" + std::to_string(i) + ".json";
      Write(name, GameDataTitled("skin" + std::to_string(i)));
      entries.push_back({{"gameData", name}});
    }
    Write("game_skins/skins.json", Skins(entries, index));
    return GameSkinData::Find(resources());
  }
};

TEST_F(SkinsTest, TheIndexPicksASkinAndAnyIndexPastTheEndPicksTheLast) {
  struct Case {
    int skins, index;
    const char* title;
  };
  // An index past the end is cut to the last skin: 7 with three skins gives index 2, and 3 with a
  // single skin gives 0.
  const Case cases[] = {{1, 3, "skin0"}, {1, 0, "skin0"}, {3, 0, "skin0"},
                        {3, 1, "skin1"}, {3, 2, "skin2"}, {3, 7, "skin2"}};
  for (const auto& c : cases) {
    const auto skins = SkinsWith(c.skins, c.index);
    EXPECT_EQ(skins.currentGameData().gameTitle(), c.title)
        << c.skins << " skins, index " << c.index;
  }
}

TEST_F(SkinsTest, TheSkinCleanerForcesTheFirstSkin) {
  const auto skins = SkinsWith(3, 2);
  // The same loaded object answers differently before and after, so the flag is read at each call
  // and not fixed at loading.
  bluff::Game::useGameSkinCleaner = true;
  EXPECT_EQ(skins.currentSkinIndex(), 0);
  EXPECT_EQ(skins.currentGameData().gameTitle(), "skin0");
  bluff::Game::useGameSkinCleaner = false;
  EXPECT_EQ(skins.currentGameData().gameTitle(), "skin2");
}

TEST_F(SkinsTest, AnEmptySkinListIsFilledFromTheFoldersInFileOrder) {
  // Written in reverse, so that the expected order can come only from the file names and not from
  // the order of creation.
  Write("game_data/b_second.json", GameDataTitled("second"));
  Write("game_data/a_first.json", GameDataTitled("first"));
  // One UI file for two game data files: it goes to the first skin and leaves the second with a
  // null uiData.
  Write("ui_data/only.json", json{{"name", "Only"}, {"styles", json::object()}});
  Write("game_skins/skins.json", Skins(json::array(), 1));
  const auto skins = GameSkinData::Find(resources());
  ASSERT_EQ(skins.skins.size(), 2u);
  EXPECT_EQ(skins.skins[0].gameData->gameTitle(), "first");
  ASSERT_NE(skins.skins[0].uiData, nullptr);
  EXPECT_EQ(skins.skins[0].uiData->name(), "Only");
  EXPECT_EQ(skins.skins[1].gameData->gameTitle(), "second");
  EXPECT_EQ(skins.skins[1].uiData, nullptr);
  EXPECT_EQ(skins.currentUIData(), nullptr);  // index 1: the second skin, without UI data
}

TEST_F(SkinsTest, GameSkinIsFoundOnceAndCached) {
  // The returned skins are not needed; the call is made for the files it writes.
  SkinsWith(1, 0);
  // Must come before the first gameSkin() call, which looks the skins up in these resources and
  // keeps them.
  GameSkinData::UseResources(resources());
  const bluff::GameSkins* first = &GameSkinData::gameSkin();
  std::filesystem::remove_all(dir() / "game_data");  // a second look would now fail
  // Comparing addresses shows that the same object is returned, not an equal one loaded again.
  EXPECT_EQ(&GameSkinData::gameSkin(), first);
  EXPECT_EQ(GameSkinData::currentGameData().gameTitle(), "skin0");
}

}  // namespace

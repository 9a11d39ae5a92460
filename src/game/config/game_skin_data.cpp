/*
 * Loads the game's skins from the config folder and keeps them in one process-wide cache. Find
 * does the loading and does not touch the cache: it reads the first skins file, then the game and
 * UI data it points to. gameSkin calls Find on first use, while UseResources and ResetCache drop
 * the result so that the next call loads again. The cache's mutex guards both the folder and the
 * skins.
 */
#include "game/config/game_skin_data.h"

#include <mutex>
#include <optional>

#include "game/config/config_error.h"
#include "game/config/field_reader.h"

namespace bluff {
namespace {

struct Cache {
  std::mutex mutex;
  std::optional<ConfigResources> resources;
  std::unique_ptr<const GameSkins> skins;
};
Cache& TheCache() {
  static Cache cache;
  return cache;
}

GameSkin ReadSkin(const nlohmann::json& entry, const ConfigResources& resources,
                  const std::string& file, std::size_t index) {
  FieldReader fields(entry, file, "skins[" + std::to_string(index) + "]");
  std::string game_data;
  fields.Read("gameData", game_data);
  std::string ui_data;
  // Read fails on a missing field, so the optional one is tested first. Absent and empty both
  // leave uiData null.
  if (fields.Has("uiData")) fields.Read("uiData", ui_data);
  // Unknown fields are reported before the data files named by this entry are opened.
  fields.Finish();
  GameSkin skin;
  skin.gameData =
      std::make_shared<const GameData>(GameData::Load(resources.Resolve(game_data, file)));
  if (!ui_data.empty())
    skin.uiData = std::make_shared<const UIData>(UIData::Load(resources.Resolve(ui_data, file)));
  return skin;
}

}  // namespace

GameSkins GameSkinData::Find(const ConfigResources& resources) {
  const auto skin_files = resources.List("game_skins");
  if (skin_files.empty())
    throw ConfigError((resources.dir() / "game_skins").string(),
                      "no skins file (*.json); the game cannot start without its configuration");
  const std::string file = skin_files.front().string();
  const auto document = ParseConfigFile(skin_files.front());
  FieldReader fields(document, file);
  int skin_index = 0;
  fields.Read("skinIndex", skin_index);
  if (skin_index < 0) fields.Fail("skinIndex", "must not be negative");
  GameSkins skins(skin_index);
  fields.Read("gameUIStates", skins.gameUIStates);
  fields.Read("gameWindowTypes", skins.gameWindowTypes);
  // entries refers into document, which therefore has to stay alive until the loop below is done.
  const auto& entries = fields.ReadArray("skins");
  fields.Finish();
  for (std::size_t i = 0; i < entries.size(); ++i)
    skins.skins.push_back(ReadSkin(entries[i], resources, file, i));

  // An empty "skins" array, which must still be present, means the skins are built from the
  // folders instead.
  if (skins.skins.empty()) {
    for (const auto& game_data : resources.List("game_data"))
      skins.skins.push_back({std::make_shared<const GameData>(GameData::Load(game_data)), nullptr});
    const auto ui_files = resources.List("ui_data");
    // Files are paired by position in name order: with 3 game data files and 2 UI files, the third
    // skin gets no UI data, and surplus UI files are ignored.
    for (std::size_t k = 0; k < skins.skins.size() && k < ui_files.size(); ++k)
      skins.skins[k].uiData = std::make_shared<const UIData>(UIData::Load(ui_files[k]));
  }
  if (skins.skins.empty())
    throw ConfigError(file, "lists no skins and there is no game data file in " +
                                (resources.dir() / "game_data").string());
  return skins;
}

const GameSkins& GameSkinData::gameSkin() {
  Cache& cache = TheCache();
  std::lock_guard lock(cache.mutex);
  if (!cache.skins) {
    if (!cache.resources) cache.resources = ConfigResources::LocateFromProcess();
    // If Find throws, skins stays empty and the next call tries again.
    cache.skins = std::make_unique<const GameSkins>(Find(*cache.resources));
  }
  // The reference outlives the lock but not the cached object: UseResources and ResetCache destroy
  // it, so callers must not hold it across them.
  return *cache.skins;
}

void GameSkinData::UseResources(const ConfigResources& resources) {
  Cache& cache = TheCache();
  std::lock_guard lock(cache.mutex);
  cache.resources = resources;
  cache.skins.reset();
}

void GameSkinData::ResetCache() {
  Cache& cache = TheCache();
  std::lock_guard lock(cache.mutex);
  // Forgetting the folder as well makes the next gameSkin call search for it again, whereas
  // UseResources pins a given one.
  cache.resources.reset();
  cache.skins.reset();
}

}  // namespace bluff

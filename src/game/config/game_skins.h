#pragma once
// The skins of this build: each pairs a GameData with a UIData (a skin may lack the latter), and
// the index of the skin in use. Everything reads the configuration through the current skin.
#include <memory>
#include <string>
#include <vector>

#include "game/config/game_data.h"
#include "game/config/ui_data.h"

namespace bluff {

struct GameSkin {
  std::shared_ptr<const GameData> gameData;
  std::shared_ptr<const UIData> uiData;  // null: this skin has no UI data
};

class GameSkins {
 public:
  // Throws std::invalid_argument for a negative index.
  explicit GameSkins(int skin_index = 0);

  // Kept for the editor tooling; nothing reads them at run time.
  std::vector<std::string> gameUIStates;
  std::vector<std::string> gameWindowTypes;
  std::vector<GameSkin> skins;

  // 0 while Game::useGameSkinCleaner is set, else the configured index.
  int currentSkinIndex() const;
  // The skin at currentSkinIndex, or the last skin when the index is past the end.
  // Throws ConfigError when there are no skins.
  const GameSkin& currentSkin() const;
  const GameData& currentGameData() const { return *currentSkin().gameData; }
  const UIData* currentUIData() const { return currentSkin().uiData.get(); }

 private:
  int _skinIndex;
};

}  // namespace bluff

/*
 * On waking, schedules one delayed call that loads the intro scene in Single mode.
 */
#include "game/common/ui_boot_scene.h"

#include <string>

#include "engine/core/engine.h"
#include "game/common/game.h"

namespace bluff {

void UIBootScene::Awake() {
  Invoke("LoadIntroScene", loadDelay, [this] {
    engine().LoadScene(std::string(Game::IntroScene), engine::LoadSceneMode::Single);
  });
}

}  // namespace bluff

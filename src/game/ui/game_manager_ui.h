#pragma once
// The app-wide UI singleton: made once in the first scene, it counts the launches ("launchCount",
// read by the title scene's rate prompt) and keeps the controllers of the loaded scenes.
#include <string_view>

#include "game/common/singleton_template.h"
#include "game/ui/ui_controller.h"

namespace bluff {

class GameManager_UI : public SingletonTemplate<GameManager_UI> {
 public:
  static constexpr std::string_view kLaunchCountKey = "launchCount";
  static constexpr const char* kApplicationVersion = "0.1.0";

  UIController* introScreenUIController = nullptr;
  UIController* gameSceneUIController = nullptr;

 protected:
  void Awake() override;
};

}  // namespace bluff

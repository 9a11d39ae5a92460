#pragma once
// Base of the styled widgets. When a widget wakes it calls UpdateUI, which re-applies the style
// only while Game::modifyUIWhilePlaying is set (a live style editor); in normal play each widget
// applies its style in its own refresh. The base is a template so that a widget can also be one
// of the engine's controls (a UIButton is an engine Button).
#include "engine/core/component.h"
#include "game/common/game.h"

namespace MarloUiFramework {

template <class Base = engine::Behaviour>
class UIFrameworkOf : public Base {
 public:
  // Re-applies the style; does nothing during play unless Game::modifyUIWhilePlaying.
  virtual void UpdateUI() {}

 protected:
  void Awake() override { UpdateUI(); }
  void Start() override {}

  static bool MayModifyWhilePlaying() { return bluff::Game::modifyUIWhilePlaying; }
};

using UIFramework = UIFrameworkOf<>;

}  // namespace MarloUiFramework

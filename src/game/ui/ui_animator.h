#pragma once
// Tweens its object whenever it is enabled: up to four channels (anchored position, scale,
// Z rotation, colour), each with its own curve, time, delay and loop mode, running side by side.
// Disabling the object puts every switched-on channel back to its start value.
#include <optional>

#include "engine/core/component.h"
#include "engine/math.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_handle.h"
#include "engine/ui/graphic.h"

namespace MarloUiFramework {

enum class ComponentType { Image = 0, RichTextUI = 1, Text = 2 };

enum class AnimatorLoopType { Once, Loop, PingPong };

class UIAnimator : public engine::Behaviour {
 public:
  bool translate = false;
  engine::Vec2 translateFrom, translateTo;
  // The captured resting position; empty until captured (on wake, with translateToCurrentPostion).
  std::optional<engine::Vec2> translateToCurPos;
  bool translateToCurrentPostion = false;
  engine::Ease translateTweenType = engine::Ease::Linear;
  AnimatorLoopType translateLoopType = AnimatorLoopType::Once;
  float translateTime = 1, translateDelay = 0;

  bool scale = false;
  engine::Vec2 scaleFrom{1, 1}, scaleTo{1, 1};
  engine::Ease scaleTweenType = engine::Ease::Linear;
  AnimatorLoopType scaleLoopType = AnimatorLoopType::Once;
  float scaleTime = 1, scaleDelay = 0;

  bool rotate = false;
  float rotateZFrom = 0, rotateZTo = 0;
  engine::Ease rotateTweenType = engine::Ease::Linear;
  AnimatorLoopType rotateLoopType = AnimatorLoopType::Once;
  float rotateTime = 1, rotateDelay = 0;

  bool color = false;
  ComponentType componentType = ComponentType::Image;
  engine::Color colorFrom = engine::Color::White(), colorTo = engine::Color::White();
  engine::Ease colorTweenType = engine::Ease::Linear;
  AnimatorLoopType colorLoopType = AnimatorLoopType::Once;
  float colorTweenTime = 1, colorTweenDelay = 0;

  engine::RectTransform* myTrans = nullptr;
  engine::Graphic* graphic = nullptr;

  // Runs the animation from the start values (also on every enable).
  void Play();

 protected:
  void Awake() override;
  void OnEnable() override { Play(); }
  void OnDisable() override;

 private:
  void TakeComponents();
  void KillTweens();
  engine::Tween translate_tween_, scale_tween_, rotate_tween_, color_tween_;
};

}  // namespace MarloUiFramework

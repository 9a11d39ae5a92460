/*
 * Every run goes through Play, which finds the components, stops whatever still runs, writes the
 * start values and only then creates one tween for each switched-on channel. The tween handles
 * stay in members so that KillTweens can reach them on a restart or a disable. Awake captures the
 * resting position, and this has to happen before Play moves the object to translateFrom, or the
 * start position would be taken for the resting one.
 */
#include "game/ui/ui_animator.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace MarloUiFramework {
namespace {

engine::Tween& Configure(engine::Tween& tween, engine::Ease ease, float delay,
                         AnimatorLoopType loop, const void* target) {
  tween.SetEase(ease).SetDelay(delay).SetTarget(target);
  // A loop count of -1 repeats until the tween is killed: Restart begins again at the start value,
  // Yoyo runs back and forth. Once sets no loop.
  if (loop == AnimatorLoopType::Loop) tween.SetLoops(-1, engine::LoopType::Restart);
  if (loop == AnimatorLoopType::PingPong) tween.SetLoops(-1, engine::LoopType::Yoyo);
  return tween;
}

}  // namespace

// Fills only the pointers that are still null, so assigned ones are kept. graphic can stay null
// when the component is missing, so the colour steps check it.
void UIAnimator::TakeComponents() {
  if (!myTrans) myTrans = &transform();
  if (!graphic) {
    if (componentType == ComponentType::Image)
      graphic = GetComponent<engine::Image>();
    else
      graphic = GetComponent<engine::Text>();  // both label kinds are the engine's Text here
  }
}

void UIAnimator::Awake() {
  TakeComponents();
  if (translateToCurrentPostion && !translateToCurPos)
    translateToCurPos = myTrans->anchoredPosition();
}

void UIAnimator::Play() {
  TakeComponents();
  KillTweens();
  engine::RectTransform* rect = myTrans;
  // The start values are written before the tweens exist, so a delayed channel waits at its start:
  // with translateDelay 0.5 the object stands at translateFrom for half a second.
  if (translate) rect->SetAnchoredPosition(translateFrom);
  if (rotate) rect->localRotationZ = rotateZFrom;
  if (scale) rect->localScale = {scaleFrom.x, scaleFrom.y, 1};
  if (color && graphic) graphic->color = colorFrom;

  if (translate) {
    const engine::Vec2 end =
        translateToCurrentPostion && translateToCurPos ? *translateToCurPos : translateTo;
    translate_tween_ = engine::TweenTo<engine::Vec2>(
        [rect] { return rect->anchoredPosition(); },
        [rect](engine::Vec2 p) { rect->SetAnchoredPosition(p); }, end, translateTime);
    Configure(translate_tween_, translateTweenType, translateDelay, translateLoopType, this);
  }
  if (scale) {
    scale_tween_ = engine::TweenTo<engine::Vec3>([rect] { return rect->localScale; },
                                                 [rect](engine::Vec3 s) { rect->localScale = s; },
                                                 engine::Vec3{scaleTo.x, scaleTo.y, 1}, scaleTime);
    Configure(scale_tween_, scaleTweenType, scaleDelay, scaleLoopType, this);
  }
  if (rotate) {
    rotate_tween_ = engine::TweenTo<float>([rect] { return rect->localRotationZ; },
                                           [rect](float z) { rect->localRotationZ = z; }, rotateZTo,
                                           rotateTime);
    Configure(rotate_tween_, rotateTweenType, rotateDelay, rotateLoopType, this);
  }
  if (color && graphic) {
    engine::Graphic* g = graphic;
    color_tween_ = engine::TweenTo<engine::Color>(
        [g] { return g->color; }, [g](engine::Color c) { g->color = c; }, colorTo, colorTweenTime);
    Configure(color_tween_, colorTweenType, colorTweenDelay, colorLoopType, this);
  }
}

void UIAnimator::KillTweens() {
  translate_tween_.Kill();
  scale_tween_.Kill();
  rotate_tween_.Kill();
  color_tween_.Kill();
}

void UIAnimator::OnDisable() {
  // Killing comes first, so that no running tween writes over the restored values.
  KillTweens();
  if (!myTrans) return;
  if (translate) myTrans->SetAnchoredPosition(translateFrom);
  if (rotate) myTrans->localRotationZ = rotateZFrom;
  if (scale) myTrans->localScale = {scaleFrom.x, scaleFrom.y, 1};
  if (color && graphic) graphic->color = colorFrom;
}

}  // namespace MarloUiFramework

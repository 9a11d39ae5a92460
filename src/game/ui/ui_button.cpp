/*
 * Keeps a button's look in step with its style and state, and turns presses into delayed clicks.
 * RefreshButton is the path to the look: it takes the current style entry, applies it through
 * ApplyStyle and finishes with ApplyStateLook. A press animates scale and colour, while a release
 * over the button schedules DeliverClick by name. The entrance and the press share scale_tween_,
 * so each kills it before starting, and both bring the button back to default_scale_, which Awake
 * records.
 */
#include "game/ui/ui_button.h"

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"
#include "game/common/extension_utils.h"
#include "game/common/game.h"
#include "game/ui/sound_manager.h"

namespace MarloUiFramework {

void UIButton::Awake() {
  UIFrameworkOf::Awake();
  if (!layoutElement) layoutElement = GetComponent<engine::LayoutElement>();
  // Recorded before the entrance can flatten the button. Taken later, the scale could have y = 0,
  // and each return to it would leave the button invisible.
  default_scale_ = transform().localScale;
  RefreshButton();
}

void UIButton::Start() {
  RefreshButton();
}

void UIButton::UpdateUI() {
  if (MayModifyWhilePlaying()) RefreshButton();
}

void UIButton::ChangeButtonState(ButtonState state) {
  _state = state;
  RefreshButton();
}

void UIButton::RefreshButton() {
  if (!buttonSprite) buttonSprite = GetComponent<engine::Image>();
  // Read before the style changes the image. With a style set, a white image and a grey normal
  // colour, the refresh in Awake records white and the one in Start records grey.
  if (buttonSprite) tween_color_ = buttonSprite->color;
  // Without a style entry the look stays as it is; the state alone still decides whether taps
  // count.
  const UIButtonStyleEntry* entry = style ? style->currentStyle() : nullptr;
  if (entry) ApplyStyle(*entry);
}

void UIButton::ApplyStyle(const UIButtonStyleEntry& entry) {
  auto& rect = transform();
  // The vertical pivot is also the line the entrance unfolds from, because scaling works around
  // the pivot.
  rect.pivot = {0.5f, entry.verticalPivot};
  pressed_color_ = entry.pressedColor;
  if (buttonSprite) {
    default_color_ = buttonSprite->color;
    if (!entry.sprite.empty()) buttonSprite->sprite = entry.sprite;
  }
  rect.sizeDelta.y = entry.buttonHeight;  // the width stays as laid out
  ApplyStateLook(entry);
  if (layoutElement) {
    // The layout groups know preferred sizes only: the styled size is what the button asks for.
    layoutElement->preferredWidth = rect.sizeDelta.x;
    layoutElement->preferredHeight = entry.buttonHeight;
  }
}

void UIButton::ApplyStateLook(const UIButtonStyleEntry& entry) {
  const bool enabled = _state == ButtonState::Enabled;
  if (buttonSprite) buttonSprite->color = enabled ? entry.normalColor : entry.disabledColor;
  const float child_alpha = enabled ? 1.f : kDisabledChildAlpha;
  // The alpha is replaced, not multiplied, and the label keeps its own hue: 0.5 when disabled, and
  // 1 when enabled, whatever alpha it had before.
  if (auto* label = gameObject()->GetComponentInChildren<engine::Text>(true))
    label->color = label->color.WithAlpha(child_alpha);
  // The first image is the button's own; the second is its icon, unless marked as not part of
  // the button's look.
  std::vector<engine::Image*> images;
  gameObject()->GetComponentsInChildren(images, true);
  if (images.size() > 1 && images[1]->gameObject()->tag() != bluff::Game::NonButtonChildTag)
    bluff::ExtensionUtils::SetTransparency(images[1], child_alpha);
}

void UIButton::OnPointerDown(const engine::PointerEventData& data) {
  engine::Button::OnPointerDown(data);
  if (_state != ButtonState::Enabled) return;
  PlayPressAnimation();
  const UIButtonStyleEntry* entry = style ? style->currentStyle() : nullptr;
  if (entry) {
    if (auto* sound = bluff::SoundManager::instance())
      sound->PlayOneShot(entry->buttonTapAudioClip, 1.f);
  }
}

// The press has two legs of `duration` each, so at 0.2 the button shrinks for 0.2 seconds and
// grows back for another 0.2. The first leg's completion stores the second in the same handle, so
// a Kill reaches whichever leg is running.
void UIButton::PlayPressAnimation() {
  auto* rect = &transform();
  scale_tween_.Kill();  // a press cuts the entrance short
  CancelInvoke(kEntranceInvoke);
  // A second tap in the middle of a shrink starts again from full size, not from the half-shrunk
  // scale.
  rect->localScale = default_scale_;
  const engine::Vec3 back = default_scale_;
  const float time = duration;
  scale_tween_ = engine::TweenTo<engine::Vec3>([rect] { return rect->localScale; },
                                               [rect](engine::Vec3 s) { rect->localScale = s; },
                                               SCALETO, duration)
                     .SetEase(engine::Ease::InCirc)
                     .SetTarget(this)
                     .OnComplete([this, rect, back, time] {
                       scale_tween_ =
                           engine::TweenTo<engine::Vec3>(
                               [rect] { return rect->localScale; },
                               [rect](engine::Vec3 s) { rect->localScale = s; }, back, time)
                               .SetEase(engine::Ease::InCirc)
                               .SetTarget(this);
                     });

  engine::Image* image = buttonSprite;
  if (!image) return;
  colour_tween_.Kill();
  image->color = tween_color_;
  const engine::Color from = tween_color_, to_default = default_color_;
  colour_tween_ = engine::TweenTo<engine::Color>([image] { return image->color; },
                                                 [image](engine::Color c) { image->color = c; },
                                                 pressed_color_, duration)
                      .SetTarget(this)
                      .OnComplete([this, image, from, to_default, time] {
                        // The pressed colour is not faded out: the image jumps back to the colour
                        // the press began with and then moves to default_color_. The closing
                        // RefreshButton applies the state again, so a button disabled during the
                        // press still ends with its disabled look.
                        image->color = from;
                        colour_tween_ =
                            engine::TweenTo<engine::Color>(
                                [image] { return image->color; },
                                [image](engine::Color c) { image->color = c; }, to_default, time)
                                .SetTarget(this)
                                .OnComplete([this] { RefreshButton(); });
                      });
}

void UIButton::OnPointerUp(const engine::PointerEventData& data) {
  engine::Button::OnPointerUp(data);
  // The pointer must still be over the button: pressing, sliding off and letting go gives no
  // click.
  if (!pointer_inside_ || _state != ButtonState::Enabled) return;
  // Quick taps give one click, for the last release.
  CancelInvoke(kClickInvoke);
  // With a duration of 0.2, releases at 0 and 0.1 seconds give a single click at 0.3.
  Invoke(kClickInvoke, duration, [this] { DeliverClick(); });
}

void UIButton::DeliverClick() {
  // Disabled or hidden in the meantime: the press no longer counts.
  if (_state != ButtonState::Enabled || !isActiveAndEnabled()) return;
  onButtonPress.Invoke();
  onButtonPressAction.Invoke();
}

void UIButton::OnPointerEnter(const engine::PointerEventData& data) {
  engine::Button::OnPointerEnter(data);
  pointer_inside_ = true;
}

void UIButton::OnPointerExit(const engine::PointerEventData& data) {
  engine::Button::OnPointerExit(data);
  pointer_inside_ = false;
}

void UIButton::OnEnable() {
  engine::Button::OnEnable();
  if (!playEntrance) return;
  auto* rect = &transform();
  scale_tween_.Kill();
  // Only the height is flattened, and at once, so the button is unseen during the delay. With a
  // delay of 0.1 and a random time from 0.2 to 0.4, it is fully open 0.3 to 0.5 seconds after
  // being enabled, and the buttons of one page finish at different moments.
  rect->localScale = {default_scale_.x, 0, default_scale_.z};
  const engine::Vec3 end = default_scale_;
  CancelInvoke(kEntranceInvoke);
  Invoke(kEntranceInvoke, kEntranceDelay, [this, rect, end] {
    const float time = engine().random().Range(kEntranceMinTime, kEntranceMaxTime);
    scale_tween_ =
        engine::TweenTo<engine::Vec3>([rect] { return rect->localScale; },
                                      [rect](engine::Vec3 s) { rect->localScale = s; }, end, time)
            .SetEase(engine::Ease::OutCirc)
            .SetTarget(this);
  });
}

void UIButton::OnDisable() {
  engine::Button::OnDisable();
  // After the next enable a release counts only once the pointer has entered again. A pending
  // click is not cancelled here; DeliverClick drops it if the button is still inactive when it
  // comes due.
  pointer_inside_ = false;
  CancelInvoke(kEntranceInvoke);
  scale_tween_.Kill();
  // A button hidden while flattened or shrunk would otherwise keep that scale, and with
  // playEntrance off nothing would restore it on the next enable.
  transform().localScale = default_scale_;
  // The colour is put back only when a press was cut short; otherwise the image already shows its
  // state colour and must keep it.
  if (colour_tween_.IsActive()) {
    colour_tween_.Kill();
    if (buttonSprite) buttonSprite->color = tween_color_;
  }
}

}  // namespace MarloUiFramework

#pragma once
// The game's button: a press animation (shrink and back), a pressed colour, a tap sound and a
// click delivered `duration` seconds after the release, so that the press is seen before the page
// reacts. A disabled button shows its disabled look and ignores taps. Whenever a button is
// enabled it unfolds vertically (the entrance), so buttons open with their page.
#include "engine/core/event.h"
#include "engine/math.h"
#include "engine/tween/tween_handle.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "game/ui/ui_framework.h"
#include "game/ui/ui_style.h"

namespace MarloUiFramework {

enum class ButtonState { Enabled = 0, Disabled = 1 };

class UIButton : public UIFrameworkOf<engine::Button> {
 public:
  static constexpr engine::Vec3 SCALETO{0.9f, 0.9f, 1};
  static constexpr float kEntranceDelay = 0.1f;
  static constexpr float kEntranceMinTime = 0.2f;
  static constexpr float kEntranceMaxTime = 0.4f;
  static constexpr float kDisabledChildAlpha = 0.5f;

  StyleRef<UIButtonStyle> style;
  // The click, first to the scene's listeners, then to the actions code adds and removes.
  engine::Event<void()> onButtonPress;
  engine::Event<void()> onButtonPressAction;
  float duration = 0.2f;
  engine::Image* buttonSprite = nullptr;  // the button's own image; found on wake when unset
  // Sized by the style when the button sits in a layout group; found on wake when unset.
  engine::LayoutElement* layoutElement = nullptr;
  bool playEntrance = true;  // off for buttons that must not move (e.g. a full-screen hit area)

  ButtonState state() const { return _state; }
  // Sets the state and refreshes the look.
  void ChangeButtonState(ButtonState state);

  void UpdateUI() override;
  // Applies the style entry and the state look (see the .cpp for the steps).
  void RefreshButton();

  engine::Vec3 defaultScale() const { return default_scale_; }
  engine::Color defaultColor() const { return default_color_; }
  engine::Color buttonPressedColor() const { return pressed_color_; }
  bool pointerInsideTheButton() const { return pointer_inside_; }
  bool clickPending() const { return IsInvoking(kClickInvoke); }

  void OnPointerDown(const engine::PointerEventData& data) override;
  void OnPointerUp(const engine::PointerEventData& data) override;
  void OnPointerEnter(const engine::PointerEventData& data) override;
  void OnPointerExit(const engine::PointerEventData& data) override;
  // The engine's immediate click is not the button's click: that one comes after `duration`.
  void OnPointerClick(const engine::PointerEventData&) override {}

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  static constexpr const char* kClickInvoke = "DeliverClick";
  static constexpr const char* kEntranceInvoke = "Entrance";

  void ApplyStyle(const UIButtonStyleEntry& entry);
  void ApplyStateLook(const UIButtonStyleEntry& entry);
  void PlayPressAnimation();
  void DeliverClick();

  ButtonState _state = ButtonState::Enabled;
  engine::Vec3 default_scale_{1, 1, 1};
  engine::Color default_color_ = engine::Color::White();
  engine::Color pressed_color_ = engine::Color::White();
  engine::Color tween_color_ = engine::Color::White();
  bool pointer_inside_ = false;
  engine::Tween scale_tween_;
  engine::Tween colour_tween_;
};

}  // namespace MarloUiFramework

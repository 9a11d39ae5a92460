/*
 * The builders stack on each other: MakeRect creates and places the object, and the picture, label
 * and button builders add their components to it. The styled ones also attach a component that
 * holds a named style from UIStyleLibrary::Default(), and refresh it at once, since the style is
 * assigned only after the component has been added.
 */
#include "game/ui/ui_builders.h"

#include "game/ui/ui_image.h"
#include "game/ui/ui_localized_text.h"
#include "game/ui/ui_style_library.h"
#include "game/ui/ui_text.h"

namespace bluff {

using MarloUiFramework::UIStyleLibrary;

engine::GameObject* MakeRect(engine::GameObject* parent, std::string name, engine::Vec2 centre,
                             engine::Vec2 size) {
  engine::GameObject* object = engine::GameObject::Create(std::move(name), parent);
  auto& rect = object->transform();
  // Both anchors sit at the parent's middle, so the anchored position is an offset from that point
  // and sizeDelta is the full size, whatever size the parent has.
  rect.SetAnchors({0.5f, 0.5f});
  rect.sizeDelta = size;
  rect.SetAnchoredPosition(centre);
  return object;
}

engine::GameObject* MakeStretched(engine::GameObject* parent, std::string name) {
  engine::GameObject* object = engine::GameObject::Create(std::move(name), parent);
  object->transform().Stretch();
  return object;
}

// Adds its components to the object it is given and creates none, so it works equally on a
// MakeRect or a MakeStretched object.
engine::Image* MakeStyledImage(engine::GameObject* object, std::string_view style) {
  auto* image = object->AddComponent<engine::Image>();
  auto* styled = object->AddComponent<MarloUiFramework::UIImage>();
  styled->style = UIStyleLibrary::Default().image(style);
  styled->Refresh();  // shown right away, not only from its first frame
  return image;
}

engine::Image* MakePicture(engine::GameObject* parent, std::string name, engine::Vec2 centre,
                           engine::Vec2 size, std::string sprite) {
  auto* image = MakeRect(parent, std::move(name), centre, size)->AddComponent<engine::Image>();
  image->sprite = std::move(sprite);
  image->raycastTarget = false;
  return image;
}

engine::Text* MakeStyledLabel(engine::GameObject* parent, std::string name, engine::Vec2 centre,
                              engine::Vec2 size, std::string_view style) {
  engine::GameObject* object = MakeRect(parent, std::move(name), centre, size);
  auto* label = object->AddComponent<engine::Text>();
  label->raycastTarget = false;  // labels never take a tap from their button
  auto* styled = object->AddComponent<MarloUiFramework::UIText>();
  styled->style = UIStyleLibrary::Default().text(style);
  styled->Refresh();
  return label;
}

engine::Text* MakeLocalizedLabel(engine::GameObject* parent, std::string name, engine::Vec2 centre,
                                 engine::Vec2 size, std::string_view style, LKeys key) {
  // The localising component goes on the label's own object, next to the style component. The key
  // is set before Refresh, which would otherwise run with the default key.
  engine::Text* label = MakeStyledLabel(parent, std::move(name), centre, size, style);
  auto* localized = label->gameObject()->AddComponent<UILocalizedText>();
  localized->key = key;
  localized->Refresh();
  return label;
}

BuiltButton MakeStyledButton(engine::GameObject* parent, std::string name, engine::Vec2 centre,
                             engine::Vec2 size, std::string_view button_style,
                             std::string_view label_style) {
  engine::GameObject* object = MakeRect(parent, std::move(name), centre, size);
  // The button needs this image: RefreshButton looks for one on the same object, and without it
  // the style's sprite and colours have nowhere to go.
  object->AddComponent<engine::Image>();
  BuiltButton built;
  // The label is a child with the button's full size, raised 4 units above its centre. It is made
  // before RefreshButton runs, so the state look already reaches it.
  if (!label_style.empty())
    built.label = MakeStyledLabel(object, "Label", {0, 4}, size, label_style);
  built.button = object->AddComponent<MarloUiFramework::UIButton>();
  built.button->style = UIStyleLibrary::Default().button(button_style);
  built.button->RefreshButton();
  return built;
}

}  // namespace bluff

/*
 * Creates and places the basic objects of a scene. Node is the base: Picture and Label each add
 * one component to a Node, and Window puts a Node as dialog inside a backdrop stretched over its
 * parent. Each returns a raw pointer, so callers can set further fields, such as colour or font
 * style, afterwards.
 */
#include "game/scenes/scene_nodes.h"

namespace bluff::scene {

engine::GameObject* Node(const std::string& name, engine::GameObject* parent, engine::Vec3 at,
                         engine::Vec2 size) {
  engine::GameObject* node = engine::GameObject::Create(name, parent);
  node->transform().localPosition = at;
  node->transform().sizeDelta = size;
  return node;
}

engine::Image* Picture(const std::string& name, engine::GameObject* parent, engine::Vec3 at,
                       engine::Vec2 size, const std::string& sprite) {
  auto* image = Node(name, parent, at, size)->AddComponent<engine::Image>();
  image->sprite = sprite;
  image->raycastTarget = false;
  return image;
}

engine::Text* Label(const std::string& name, engine::GameObject* parent, engine::Vec3 at,
                    engine::Vec2 size, const std::string& text, int fontSize) {
  auto* label = Node(name, parent, at, size)->AddComponent<engine::Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->raycastTarget = false;
  return label;
}

// `dialog` is an output that is written unconditionally, so it must not be null.
engine::GameObject* Window(const std::string& name, engine::GameObject* parent,
                           engine::Vec2 dialogSize, const std::string& dialogSprite,
                           engine::GameObject** dialog) {
  engine::GameObject* window = engine::GameObject::Create(name, parent);
  window->transform().Stretch();
  // Black at 60 percent opacity. Unlike Picture, it doesn't clear raycastTarget, because the
  // backdrop has to stop taps.
  window->AddComponent<engine::Image>()->color = {0, 0, 0, 0.6f};
  *dialog = Node("Dialog", window, {0, 0, 0}, dialogSize);
  (*dialog)->AddComponent<engine::Image>()->sprite = dialogSprite;
  return window;
}

}  // namespace bluff::scene

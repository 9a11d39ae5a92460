#pragma once
// A node of the scene tree: a name, a tag, an active flag, ordered children, one RectTransform
// and its components. Objects are owned by their parent (or their scene, for roots).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/rect_transform.h"

namespace engine {

class Scene;

class GameObject : public Object {
 public:
  // A new active object under `parent`, or a root of the engine's active scene.
  static GameObject* Create(std::string name, GameObject* parent = nullptr);
  // Destruction takes effect at the end of the frame (or at once with no frame running):
  // OnDisable and OnDestroy run, routines, delayed calls and tweens of the subtree are dropped.
  static void Destroy(GameObject* object);
  static void Destroy(Component* component);
  static void DestroyImmediate(GameObject* object);
  // The first active object with this name, in any loaded scene.
  static GameObject* Find(std::string_view name);

  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return active_self_; }
  bool activeInHierarchy() const { return active_in_hierarchy_; }
  void SetActive(bool active);
  bool pendingDestroy() const { return pending_destroy_; }

  RectTransform& transform() { return transform_; }
  const RectTransform& transform() const { return transform_; }

  GameObject* parent() const { return parent_; }
  // Moves the object under another parent (nullptr: a root of its scene). Keeps local values.
  void SetParent(GameObject* parent);
  size_t childCount() const { return children_.size(); }
  GameObject* GetChild(size_t index) const { return children_.at(index).get(); }
  int IndexOfChild(const GameObject* child) const;
  void MoveChild(const GameObject* child, int index);
  // A descendant by path of names separated by '/', e.g. "Panel/Title".
  GameObject* FindChild(std::string_view path) const;
  Scene* scene() const { return scene_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !IsGone(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool include_inactive = false) const {
    if (!include_inactive && !active_in_hierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& child : children_)
      if (auto* t = child->GetComponentInChildren<T>(include_inactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool include_inactive = false) const {
    if (!include_inactive && !active_in_hierarchy_) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !IsGone(c.get())) out.push_back(t);
    for (auto& child : children_) child->GetComponentsInChildren(out, include_inactive);
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Whether some component here may be of this kind (never false when one is), so that loops
  // over the tree can pass objects by.
  bool MayCarry(ComponentKind kind) const { return (carried_kinds_ & kind) != 0; }

 private:
  friend class Scene;
  friend class Engine;
  explicit GameObject(std::string name);
  void Attach(std::unique_ptr<Component> component);
  static bool IsGone(const Component* c);
  void UpdateActiveInHierarchy(bool parent_active);
  void MarkDestroyed();
  void TeardownSubtree();
  void SetSceneRecursive(Scene* scene);
  std::unique_ptr<GameObject> DetachFromOwner();
  void AdoptInto(std::unique_ptr<GameObject> self, GameObject* parent);

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_self_ = true;
  bool active_in_hierarchy_ = false;
  bool pending_destroy_ = false;
  bool torn_down_ = false;
  RectTransform transform_{this};
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  // The union of the kinds of components_: grown on Attach, recomputed when one is removed.
  unsigned carried_kinds_ = 0;
  void RecountKinds();
};

template <class T>
T* Component::GetComponent() const {
  return game_object_ ? game_object_->GetComponent<T>() : nullptr;
}

}  // namespace engine

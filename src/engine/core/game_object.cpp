/*
 * Keeps the scene tree and drives its behaviours as objects are created, switched, moved and
 * destroyed. One owning pointer holds each object in the tree, in its parent's children or its
 * scene's roots, and both SetParent and DestroyImmediate take it out through DetachFromOwner.
 * Activity flows down from the parent, activating or deactivating behaviours on the way.
 * Destruction marks the subtree, tears it down while it still hangs in the tree, and frees it
 * last; during a frame or a callback, Destroy only marks the object and queues it.
 */
#include "engine/core/game_object.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/tween/tween.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() {
  // Scenes and parents destroy their objects; make sure every behaviour saw OnDestroy first.
  if (!torn_down_ && Engine::Current()) TeardownSubtree();
  children_.clear();
  components_.clear();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  Engine& engine = Engine::Get();
  std::unique_ptr<GameObject> object(new GameObject(std::move(name)));
  GameObject* raw = object.get();
  if (parent) {
    raw->parent_ = parent;
    raw->scene_ = parent->scene_;
    raw->active_in_hierarchy_ = parent->active_in_hierarchy_;
    // A child made under a doomed parent is doomed too, so Attach registers its behaviours but
    // does not activate them.
    raw->pending_destroy_ = parent->pending_destroy_;
    parent->children_.push_back(std::move(object));
  } else {
    Scene* scene = engine.activeScene();
    raw->scene_ = scene;
    raw->active_in_hierarchy_ = true;
    scene->roots_.push_back(std::move(object));
  }
  return raw;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->game_object_ = this;
  components_.push_back(std::move(component));
  carried_kinds_ |= raw->kinds();
  if (raw->Is(kBehaviourKind)) {
    auto* b = static_cast<Behaviour*>(raw);
    Engine& engine = Engine::Get();
    engine.Register(b);
    // While this scope lives CanDestroyNow() is false, so a callback that calls Destroy on this
    // object only queues it.
    Engine::BusyScope busy(engine);
    if (active_in_hierarchy_ && !pending_destroy_) b->Activate();
  }
}

bool GameObject::IsGone(const Component* c) {
  return c->Is(kBehaviourKind) && static_cast<const Behaviour*>(c)->destroyed_;
}

void GameObject::RecountKinds() {
  carried_kinds_ = 0;
  for (auto& c : components_) carried_kinds_ |= c->kinds();
}

void GameObject::SetActive(bool active) {
  active_self_ = active;
  Engine::BusyScope busy(Engine::Get());
  UpdateActiveInHierarchy(parent_ ? parent_->active_in_hierarchy_ : true);
}

void GameObject::UpdateActiveInHierarchy(bool parent_active) {
  const bool now = parent_active && active_self_;
  // An unchanged object ends the walk, because its descendants take only this flag from above. For
  // a switched-off child of a parent being switched on, `now` is false as before and the branch is
  // skipped.
  if (now == active_in_hierarchy_ || torn_down_) return;
  active_in_hierarchy_ = now;
  if (now) Engine::Get().NoteMayStart();
  // Indices, not iterators: callbacks may add components or children.
  for (size_t i = 0; i < components_.size(); ++i) {
    if (!components_[i]->Is(kBehaviourKind)) continue;
    auto* b = static_cast<Behaviour*>(components_[i].get());
    if (b->destroyed_) continue;
    if (now && !pending_destroy_)
      b->Activate();
    else if (!now)
      b->Deactivate();
    // A callback may have flipped our state again; the nested call has finished that work.
    if (active_in_hierarchy_ != now) return;
  }
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->UpdateActiveInHierarchy(now);
}

void GameObject::Destroy(GameObject* object) {
  // Marking covers the subtree, so destroying an object twice, or a child after its parent, does
  // nothing more.
  if (!object || object->pending_destroy_) return;
  Engine& engine = Engine::Get();
  if (engine.CanDestroyNow()) return DestroyImmediate(object);
  object->MarkDestroyed();
  engine.QueueDestroy(object);
}

void GameObject::Destroy(Component* component) {
  if (!component) return;
  Engine& engine = Engine::Get();
  // Teardown runs at once even in mid-frame; only freeing the component is left to the queue.
  if (component->Is(kBehaviourKind)) static_cast<Behaviour*>(component)->Teardown();
  engine.QueueDestroy(component);
  if (engine.CanDestroyNow()) engine.FlushDestroyed();
}

void GameObject::DestroyImmediate(GameObject* object) {
  if (!object) return;
  object->MarkDestroyed();
  object->TeardownSubtree();
  auto owned = object->DetachFromOwner();  // freed here
}

void GameObject::MarkDestroyed() {
  pending_destroy_ = true;
  for (auto& child : children_) child->MarkDestroyed();
}

void GameObject::TeardownSubtree() {
  if (torn_down_) return;
  for (size_t i = 0; i < components_.size(); ++i)
    if (components_[i]->Is(kBehaviourKind))
      static_cast<Behaviour*>(components_[i].get())->Teardown();
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->TeardownSubtree();
  torn_down_ = true;
  active_in_hierarchy_ = false;
  Engine& engine = Engine::Get();
  // Tweens are killed after the callbacks, so one that a callback started on these targets goes
  // too.
  engine.tweens().KillTarget(this);
  engine.tweens().KillTarget(&transform_);
  for (auto& c : components_) engine.tweens().KillTarget(c.get());
}

std::unique_ptr<GameObject> GameObject::DetachFromOwner() {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
  if (it == list.end()) throw std::logic_error("object '" + name_ + "' is not in its owner's list");
  std::unique_ptr<GameObject> self = std::move(*it);
  list.erase(it);
  return self;
}

void GameObject::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (auto& child : children_) child->SetSceneRecursive(scene);
}

void GameObject::SetParent(GameObject* parent) {
  if (parent == parent_) return;
  // The walk starts at the new parent itself, so an object cannot become its own parent either. It
  // throws before anything is detached, leaving the tree as it was.
  for (GameObject* p = parent; p; p = p->parent_)
    if (p == this) throw std::logic_error("cannot parent '" + name_ + "' under its own child");
  auto self = DetachFromOwner();
  parent_ = parent;
  if (parent) {
    SetSceneRecursive(parent->scene_);
    parent->children_.push_back(std::move(self));
  } else {
    scene_->roots_.push_back(std::move(self));
  }
  // Runs last, so behaviours that this switches on or off already see the new parent and scene.
  UpdateActiveInHierarchy(parent ? parent->active_in_hierarchy_ : true);
}

int GameObject::IndexOfChild(const GameObject* child) const {
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == child) return static_cast<int>(i);
  return -1;
}

void GameObject::MoveChild(const GameObject* child, int index) {
  const int from = IndexOfChild(child);
  if (from < 0) return;
  const int last = static_cast<int>(children_.size()) - 1;
  // `index` is the position after the move: moving A to 2 in A, B, C, D leaves B, C, D and then
  // gives B, C, A, D. The upper limit, 3 here, is the end of the shortened list.
  const int to = std::clamp(index, 0, last);
  auto owned = std::move(children_[from]);
  children_.erase(children_.begin() + from);
  children_.insert(children_.begin() + to, std::move(owned));
}

GameObject* GameObject::FindChild(std::string_view path) const {
  const GameObject* node = this;
  // Each round takes the first direct child with the name, inactive ones included, and does not go
  // back to try a later sibling of the same name. In "Panel/Title" the slash is at 5, so `part` is
  // "Panel" and "Title" remains. An empty path gives this object.
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (auto& child : node->children_)
      if (child->name_ == part && !child->pending_destroy_) {
        next = child.get();
        break;
      }
    if (!next) return nullptr;
    node = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(node);
}

namespace {
// Depth first, a node before its children; an inactive or doomed node hides its whole branch.
GameObject* FindActive(GameObject* node, std::string_view name) {
  if (!node->activeInHierarchy() || node->pendingDestroy()) return nullptr;
  if (node->name() == name) return node;
  for (size_t i = 0; i < node->childCount(); ++i)
    if (auto* hit = FindActive(node->GetChild(i), name)) return hit;
  return nullptr;
}
}  // namespace

GameObject* GameObject::Find(std::string_view name) {
  for (auto& scene : Engine::Get().scenes())
    for (size_t i = 0; i < scene->rootCount(); ++i)
      if (auto* hit = FindActive(scene->GetRoot(i), name)) return hit;
  return nullptr;
}

Scene::Scene(std::string name) : name_(std::move(name)) {}
Scene::~Scene() {
  // Done here, while the scene's name is still alive, because freeing a root may run teardown
  // callbacks.
  roots_.clear();
}

GameObject* Scene::FindRoot(const std::string& name) const {
  for (auto& root : roots_)
    if (root->name() == name) return root.get();
  return nullptr;
}

}  // namespace engine

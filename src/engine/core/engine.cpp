/*
 * Runs the game one frame at a time. Frame advances the clock, then takes queued main-thread work,
 * requested scene loads, input, behaviour updates, routines, delayed calls, tweens, late updates,
 * rendering and queued destruction in a fixed order. A behaviour enters on the starting list and
 * passes to the two update lists once it starts. Scene loads and destruction can be queued from
 * game code and are carried out at their own point of the frame. Code reaches the engine through a
 * pointer kept per thread.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"

namespace engine {

namespace {
thread_local Engine* current_engine = nullptr;
constexpr const char* kPersistentSceneName = "DontDestroyOnLoad";
}  // namespace

Engine::Engine(uint64_t seed) : tweens_(std::make_unique<TweenManager>()), random_(seed) {
  // A second engine on the same thread hides the first until its destructor puts the first back,
  // so nested engines must be destroyed in reverse order of creation.
  previous_ = current_engine;
  current_engine = this;
  TweenManager::SetCurrent(tweens_.get());
  scenes_.push_back(std::make_unique<Scene>("Untitled"));
  active_scene_ = scenes_.back().get();
}

Engine::~Engine() {
  current_engine = this;  // objects being destroyed still reach their engine
  TweenManager::SetCurrent(tweens_.get());
  while (!scenes_.empty()) scenes_.pop_back();
  // Left until the scenes are gone, because each behaviour's teardown still asks the tween manager
  // to kill its tweens.
  tweens_->KillAll();
  current_engine = previous_;
  TweenManager::SetCurrent(previous_ ? previous_->tweens_.get() : nullptr);
}

Engine* Engine::Current() {
  return current_engine;
}

Engine& Engine::Get() {
  if (!current_engine) throw std::logic_error("no engine on this thread");
  return *current_engine;
}

void Engine::RegisterScene(std::string name, std::function<void()> builder) {
  builders_[std::move(name)] = std::move(builder);
}

std::shared_ptr<SceneLoad> Engine::LoadScene(const std::string& name, LoadSceneMode mode) {
  if (!HasScene(name)) throw std::invalid_argument("no scene named '" + name + "' is registered");
  auto load = std::make_shared<SceneLoad>();
  load->name = name;
  // Only queued here: the next CompleteSceneLoads builds the scene and sets isDone on the handle
  // returned now.
  pending_loads_.push_back({name, mode, load});
  return load;
}

void Engine::LoadSceneNow(const std::string& name, LoadSceneMode mode) {
  auto it = builders_.find(name);
  // Checked before anything is torn down, so an unknown name leaves the loaded scenes as they
  // were.
  if (it == builders_.end())
    throw std::invalid_argument("no scene named '" + name + "' is registered");
  if (mode == LoadSceneMode::Single) {
    // Everything but the persistent scene goes; OnDestroy runs for every behaviour in it.
    std::vector<std::unique_ptr<Scene>> old;
    for (auto& s : scenes_)
      if (s.get() != persistent_scene_) old.push_back(std::move(s));
    // Moved-out entries are null and must go before OnDestroy hooks run below, since a hook may
    // call GetScene, which dereferences each entry.
    std::erase_if(scenes_, [](auto& s) { return !s; });
    active_scene_ = nullptr;
    for (auto& s : old)
      while (!s->roots_.empty()) GameObject::DestroyImmediate(s->roots_.back().get());
  }
  Scene* previous_active = active_scene_;
  active_scene_ = AddScene(name);
  {
    BusyScope busy(*this);
    it->second();
  }
  // An additive scene builds its objects in itself but leaves the active scene as it was.
  if (mode == LoadSceneMode::Additive && previous_active) active_scene_ = previous_active;
}

Scene* Engine::GetScene(const std::string& name) const {
  for (auto& s : scenes_)
    if (s->name() == name) return s.get();
  return nullptr;
}

void Engine::UnloadScene(const std::string& name) {
  Scene* scene = GetScene(name);
  if (!scene || scene == persistent_scene_) return;
  while (!scene->roots_.empty()) GameObject::DestroyImmediate(scene->roots_.back().get());
  if (active_scene_ == scene) active_scene_ = nullptr;
  std::erase_if(scenes_, [scene](auto& s) { return s.get() == scene; });
  if (!active_scene_) {
    // There is no early exit, so of the scenes left, the one loaded last becomes active.
    for (auto& s : scenes_)
      if (s.get() != persistent_scene_) active_scene_ = s.get();
    if (!active_scene_) {
      active_scene_ = AddScene("Untitled");
    }
  }
}

// Scenes keep their load order, with the persistent scene always last: app-wide objects (dialogs,
// toasts, the loading overlay) draw and take pointer events above every loaded scene.
Scene* Engine::AddScene(const std::string& name) {
  // With scenes A and B and the persistent P, a new C goes in at P's place: A, B, C, P.
  auto at = persistent_scene_ ? scenes_.end() - 1 : scenes_.end();
  return scenes_.insert(at, std::make_unique<Scene>(name))->get();
}

Scene& Engine::PersistentScene() {
  if (!persistent_scene_) {
    scenes_.push_back(std::make_unique<Scene>(kPersistentSceneName));
    persistent_scene_ = scenes_.back().get();
  }
  return *persistent_scene_;
}

void Engine::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  while (object->parent()) object = object->parent();  // only whole trees survive
  // The second test matters when both scenes are null: they would compare equal and the object
  // would never be moved.
  if (object->scene() == persistent_scene_ && persistent_scene_) return;
  Scene& keep = PersistentScene();
  // self owns the whole tree from the moment it leaves its old owner until roots_ takes it.
  auto self = object->DetachFromOwner();
  object->SetSceneRecursive(&keep);
  keep.roots_.push_back(std::move(self));
}

void Engine::Register(Behaviour* b) {
  // Serials only grow, so a new behaviour is appended to these two lists. One that starts late
  // keeps its old serial and can land in the middle of the update lists.
  b->serial_ = ++next_serial_;
  NoteMayStart();
  behaviours_.Add(b);
  starting_.Add(b);
}

void Engine::Unregister(Behaviour* b) {
  for (BehaviourList* list : {&behaviours_, &starting_, &updating_, &late_updating_})
    list->Remove(b);
}

bool Engine::IsFindable(const Behaviour* b) {
  return b && b->isActiveAndEnabled();
}

size_t Engine::behaviourCount() const {
  return behaviours_.size();
}

void Engine::SetApplicationPaused(bool paused) {
  if (paused == application_paused_) return;
  application_paused_ = paused;
  // Destruction waits until the pass ends, so the list's slots stay put; behaviours added by a
  // handler hear of the next change only.
  BusyScope busy(*this);
  const size_t slots = behaviours_.slots();
  for (size_t i = 0; i < slots; ++i) {
    Behaviour* b = behaviours_.at(i);
    if (b && b->isActiveAndEnabled()) b->OnApplicationPause(paused);
  }
}

void Engine::RunBehaviours(bool late) {
  // Behaviours added meanwhile wait for the next frame: each loop stops at the list's size
  // when this pass began (lists only grow at the end while a pass runs).
  if (!late) {
    const size_t starting = start_pass_needed_ ? starting_.slots() : 0;
    // Cleared before the loop, not after, so a request raised by a Start is kept for the next
    // pass.
    start_pass_needed_ = false;
    for (size_t i = 0; i < starting; ++i) {
      Behaviour* b = starting_.at(i);
      if (!b || !b->isActiveAndEnabled()) continue;
      // The lists change before Start runs: if Start tears the behaviour down, Unregister then
      // clears it from the update lists, whereas adding it afterwards would leave a dead pointer
      // there. Inserting may shift slots, which does no harm because neither update list is being
      // walked yet.
      starting_.Remove(b);
      updating_.Add(b);
      late_updating_.Add(b);
      b->RunStart();
    }
    // Only starts add to this list; none happen from here to the end of the pass.
    const size_t updating = updating_.slots();
    for (size_t i = 0; i < updating; ++i) {
      Behaviour* b = updating_.at(i);
      if (b && b->isActiveAndEnabled()) b->Update();
    }
    return;
  }
  const size_t late_updating = late_updating_.slots();
  for (size_t i = 0; i < late_updating; ++i) {
    Behaviour* b = late_updating_.at(i);
    if (b && b->isActiveAndEnabled()) b->LateUpdate();
  }
}

void Engine::CompleteSceneLoads() {
  // Taking the queue first lets a scene's builder call LoadScene: the new request joins an empty
  // queue and waits for the next frame instead of growing the vector under this loop.
  auto loads = std::move(pending_loads_);
  pending_loads_.clear();
  for (auto& load : loads) {
    LoadSceneNow(load.name, load.mode);
    // Set once the builder has returned, so code polling the handle does not take a half-built
    // scene for a finished one. If the builder throws, it stays false.
    load.load->isDone = true;
  }
}

void Engine::QueueDestroy(GameObject* object) {
  destroy_objects_.emplace_back(object);
}
void Engine::QueueDestroy(Component* component) {
  destroy_components_.emplace_back(component);
}

void Engine::FlushDestroyed() {
  // OnDestroy hooks may queue more destruction, so this repeats until both queues are empty. Each
  // round works on a batch moved out of the queue, and entries that are already gone come back
  // null and are skipped.
  while (!destroy_objects_.empty() || !destroy_components_.empty()) {
    auto objects = std::move(destroy_objects_);
    destroy_objects_.clear();
    for (auto& ref : objects)
      if (GameObject* o = ref.get()) GameObject::DestroyImmediate(o);
    auto components = std::move(destroy_components_);
    destroy_components_.clear();
    for (auto& ref : components) {
      Component* c = ref.get();
      if (!c) continue;
      GameObject* owner = c->gameObject();
      // Erasing the owning pointer destroys the component, so c must not be used after this.
      std::erase_if(owner->components_, [c](auto& p) { return p.get() == c; });
      owner->RecountKinds();
    }
  }
  // Compacting renumbers slots, which would make a running loop skip entries; within Frame, both
  // behaviour passes have ended by now.
  for (BehaviourList* list : {&behaviours_, &starting_, &updating_, &late_updating_})
    list->Compact();
}

void Engine::Frame(float dt) {
  // Another engine may have become current on this thread since the last frame.
  current_engine = this;
  TweenManager::SetCurrent(tweens_.get());
  time_ += dt;
  delta_time_ = dt;
  ++frame_;
  in_frame_ = true;
  // The destructor clears the flag even when a callback throws out of the frame.
  struct FrameEnd {
    bool& flag;
    ~FrameEnd() { flag = false; }
  } frame_end{in_frame_};
  main_thread_.Drain();
  // Comes before RunBehaviours, so active behaviours of a new scene get Start and their first
  // Update in this same frame.
  CompleteSceneLoads();
  if (input_phase_) input_phase_();
  RunBehaviours(false);
  routines_.ResumeDue(time_, frame_);
  invokes_.RunDue(time_);
  tweens_->Update(dt);
  // Runs after routines, delayed calls and tweens, so LateUpdate sees the values they set this
  // frame.
  RunBehaviours(true);
  if (render_phase_) render_phase_();
  routines_.ResumeEndOfFrame(time_, frame_);
  FlushDestroyed();
}

std::optional<double> Engine::TimeToNextEvent() const {
  std::optional<double> best = routines_.TimeToNextWait(time_);
  // Keeps the smallest time and ignores empty ones: 0.5 from routines, 0.2 from delayed calls and
  // none from tweens give 0.2. Queued scene loads, starts and destruction are not counted, and
  // with nothing timed the result is empty.
  auto consider = [&best](std::optional<double> t) {
    if (t && (!best || *t < *best)) best = t;
  };
  consider(invokes_.TimeToNext(time_));
  if (auto t = tweens_->TimeToNextEvent()) consider(static_cast<double>(*t));
  return best;
}

}  // namespace engine

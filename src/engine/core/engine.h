#pragma once
// One engine runs one game: its scenes, its clock and the frame loop. Each frame runs, in order:
//
//   1. main-thread queue (work posted by other threads)     6. delayed calls due
//   2. scene loads asked for in the previous frame           7. tweens
//   3. input and the back key (the platform's input phase)   8. LateUpdate
//   4. Start of new behaviours, then Update                  9. render (the platform's render
//   phase)
//   5. routines due                                         10. end-of-frame waits, then
//   destruction
//
// Engines are per thread: Engine::Current() is the engine of the calling thread, so a simulator
// can run one game per thread.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/behaviour_list.h"
#include "engine/core/invoke_scheduler.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene.h"
#include "engine/math.h"

namespace engine {

class Behaviour;
class Component;
class GameObject;
class TweenManager;

class Engine {
 public:
  explicit Engine(uint64_t seed = Random::ClockSeed());
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* Current();
  static Engine& Get();  // Current(), which must exist

  // Scenes are built by named builders that create their objects.
  void RegisterScene(std::string name, std::function<void()> builder);
  bool HasScene(const std::string& name) const { return builders_.count(name) > 0; }
  // Loads complete at the start of the next frame.
  std::shared_ptr<SceneLoad> LoadScene(const std::string& name,
                                       LoadSceneMode mode = LoadSceneMode::Single);
  // Loads at once; for start-up before the first frame.
  void LoadSceneNow(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  Scene* activeScene() const { return active_scene_; }
  Scene* GetScene(const std::string& name) const;
  bool IsSceneLoaded(const std::string& name) const { return GetScene(name) != nullptr; }
  void UnloadScene(const std::string& name);
  void DontDestroyOnLoad(GameObject* object);
  const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }

  // Runs one frame that advances game time by dt seconds.
  void Frame(float dt);
  double time() const { return time_; }
  float deltaTime() const { return delta_time_; }
  long long frameCount() const { return frame_; }
  bool inFrame() const { return in_frame_; }
  // Outside a frame, destruction is immediate unless lifecycle callbacks are running (an Awake
  // that destroys its own object); then it waits until the outermost of them returns.
  bool CanDestroyNow() const { return !in_frame_ && busy_ == 0; }
  class BusyScope {
   public:
    explicit BusyScope(Engine& engine) : engine_(engine) { ++engine_.busy_; }
    ~BusyScope() {
      if (--engine_.busy_ == 0 && !engine_.in_frame_) engine_.FlushDestroyed();
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

   private:
    Engine& engine_;
  };
  Vec2 canvasSize() const { return {1280, 720}; }

  // The platform's phases: pointer and key input, and drawing.
  void SetInputPhase(std::function<void()> phase) { input_phase_ = std::move(phase); }
  void SetRenderPhase(std::function<void()> phase) { render_phase_ = std::move(phase); }

  RoutineScheduler& routines() { return routines_; }
  InvokeScheduler& invokes() { return invokes_; }
  TweenManager& tweens() { return *tweens_; }
  MainThreadQueue& mainThread() { return main_thread_; }
  Random& random() { return random_; }

  // Seconds until the next routine wait, delayed call or tween event; none if nothing is timed.
  std::optional<double> TimeToNextEvent() const;
  // Whether some routine waits for a frame or a predicate (so every frame matters).
  bool HasFrameWaiters() const { return routines_.HasFrameWaiters(); }

  // The platform reports the app going to the background and back: every active behaviour hears
  // OnApplicationPause once per change, in registration order. Frames go on meanwhile.
  void SetApplicationPaused(bool paused);
  bool applicationPaused() const { return application_paused_; }

  void RequestQuit() { quit_requested_ = true; }
  bool quitRequested() const { return quit_requested_; }

  template <class T>
  T* FindObjectOfType() const {
    for (Behaviour* b : behaviours_.items())
      if (auto* t = dynamic_cast<T*>(b); t && IsFindable(b)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> out;
    for (Behaviour* b : behaviours_.items())
      if (auto* t = dynamic_cast<T*>(b); t && IsFindable(b)) out.push_back(t);
    return out;
  }
  size_t behaviourCount() const;

 private:
  friend class GameObject;
  friend class Behaviour;
  void Register(Behaviour* b);
  void Unregister(Behaviour* b);
  static bool IsFindable(const Behaviour* b);
  void RunBehaviours(bool late);
  void CompleteSceneLoads();
  void FlushDestroyed();
  void QueueDestroy(GameObject* object);
  void QueueDestroy(Component* component);
  Scene& PersistentScene();
  Scene* AddScene(const std::string& name);

  double time_ = 0;
  float delta_time_ = 0;
  long long frame_ = 0;
  bool in_frame_ = false;
  int busy_ = 0;
  bool quit_requested_ = false;
  bool application_paused_ = false;
  Engine* previous_ = nullptr;

  std::map<std::string, std::function<void()>> builders_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* active_scene_ = nullptr;
  Scene* persistent_scene_ = nullptr;
  struct PendingLoad {
    std::string name;
    LoadSceneMode mode;
    std::shared_ptr<SceneLoad> load;
  };
  std::vector<PendingLoad> pending_loads_;

  // Every live behaviour, in registration order, and the subsets the frame loop walks (same
  // order): not yet started; started and not known to lack an Update; the same for LateUpdate.
  // A behaviour leaves them all when destroyed, moves from `starting_` to the other two when it
  // starts, and leaves those the first time its Update or LateUpdate turns out to be the base one.
  BehaviourList behaviours_{0};
  BehaviourList starting_{1};
  BehaviourList updating_{2};
  BehaviourList late_updating_{3};
  unsigned long long next_serial_ = 0;
  // Whether some behaviour may have become startable since the last Start pass: set when one
  // registers, is enabled or its object becomes active (the only ways isActiveAndEnabled turns
  // true), cleared as a pass begins. Spares the pass over behaviours that stay inactive.
  bool start_pass_needed_ = false;
  void NoteMayStart() { start_pass_needed_ = true; }
  std::vector<WeakRef<GameObject>> destroy_objects_;
  std::vector<WeakRef<Component>> destroy_components_;

  std::function<void()> input_phase_;
  std::function<void()> render_phase_;
  RoutineScheduler routines_;
  InvokeScheduler invokes_;
  std::unique_ptr<TweenManager> tweens_;
  MainThreadQueue main_thread_;
  Random random_;
};

}  // namespace engine

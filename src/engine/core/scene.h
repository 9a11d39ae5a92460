#pragma once
// A loaded scene: a name and its root objects, in order.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

enum class LoadSceneMode { Single, Additive };

class Scene {
 public:
  explicit Scene(std::string name);
  ~Scene();
  const std::string& name() const { return name_; }
  size_t rootCount() const { return roots_.size(); }
  GameObject* GetRoot(size_t index) const { return roots_.at(index).get(); }
  GameObject* FindRoot(const std::string& name) const;

 private:
  friend class GameObject;
  friend class Engine;
  std::string name_;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

// Completion of an asynchronous scene load.
struct SceneLoad {
  std::string name;
  bool isDone = false;
};

}  // namespace engine

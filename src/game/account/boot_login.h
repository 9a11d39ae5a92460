#pragma once
// Logs in as a guest when the app starts, for as long as no title scene does it: an online build
// with the device reachable starts the backend login and waits for it (within a real-time limit,
// as the answer comes over the network) before going on; otherwise it goes on at once and the
// game plays with the stored values. After a login it reads the backend's games-played count as
// the title scene would.
#include <chrono>
#include <functional>

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace bluff {

class BootLogin : public engine::Behaviour {
 public:
  // Longer than the client library's attempts at a silent service take together.
  static constexpr std::chrono::seconds kWaitLimit{20};

  explicit BootLogin(std::function<void()> then) : then_(std::move(then)) {}

  bool waiting() const { return waiting_; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void Finish();
  static void SetupGameSpecificStats();

  std::function<void()> then_;
  bool waiting_ = false;
  std::chrono::steady_clock::time_point deadline_;
  engine::Subscription login_;
  engine::Subscription setup_;
};

}  // namespace bluff

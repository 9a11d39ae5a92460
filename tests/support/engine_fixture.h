#pragma once
// A GoogleTest fixture with a fresh engine on a fake clock.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "platform/headless/headless_driver.h"

namespace testsupport {

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() : engine_(std::make_unique<engine::Engine>(1234)), driver_(*engine_) {}

  engine::Engine& engine() { return *engine_; }
  platform::HeadlessDriver& driver() { return driver_; }

  void Frame(float dt = 1.f / 60.f) { engine_->Frame(dt); }
  void Frames(int n, float dt = 1.f / 60.f) {
    for (int i = 0; i < n; ++i) engine_->Frame(dt);
  }
  void Advance(double seconds) { driver_.Advance(seconds); }
  bool RunUntil(const std::function<bool()>& done, double limit) {
    return driver_.RunUntil(done, limit);
  }
  void FastForward(bool on = true, float max_step = 0.5f) { driver_.SetFastForward(on, max_step); }
  // Tears the engine down now (OnDestroy runs), e.g. from a derived fixture's destructor while
  // the fixture's own members are still alive.
  void DestroyEngine() { engine_.reset(); }

 private:
  std::unique_ptr<engine::Engine> engine_;
  platform::HeadlessDriver driver_;
};

}  // namespace testsupport

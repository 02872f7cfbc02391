// PendingWorkSystem tells the engine that a service still waits for an SDK: while its test says
// busy it counts as pending work, so the headless driver's until-idle waits for it, and on the
// virtual clock each frame gives worker threads a millisecond of real time, since headless
// frames take none. The service that makes one adds it to the engine and removes it before it
// goes; main thread only.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "engine/Engine.h"
#include "engine/FrameSystem.h"

namespace game {

class PendingWorkSystem : public engine::FrameSystem {
 public:
  explicit PendingWorkSystem(std::function<bool()> busy) : busy_(std::move(busy)) {}

  void Step() override {
    if (busy_() && engine::Engine::Current().Wall().IsVirtual()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  size_t PendingWork() const override { return busy_() ? 1 : 0; }

 private:
  std::function<bool()> busy_;
};

}  // namespace game

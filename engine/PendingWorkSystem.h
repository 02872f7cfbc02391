// PendingWorkSystem tells the engine that work on other threads is under way (a service waiting
// for an SDK, the data manager's file work): while its test says busy it counts as pending work, so
// the headless driver's until-idle waits for it, and on the virtual clock each frame gives worker
// threads up to a millisecond of real time, since headless frames take none, ending the wait as
// soon as a worker hands work back to the main thread. The behaviour that makes one adds it to the
// engine and removes it before it goes; main thread only.
#pragma once

#include <chrono>
#include <functional>

#include "async/MainThreadQueue.h"
#include "engine/Engine.h"
#include "engine/FrameSystem.h"

namespace engine {

class PendingWorkSystem : public engine::FrameSystem {
 public:
  explicit PendingWorkSystem(std::function<bool()> busy) : busy_(std::move(busy)) {}

  void Step() override {
    if (busy_() && engine::Engine::Current().Wall().IsVirtual()) {
      async::MainThreadQueue::Instance().WaitForAction(std::chrono::milliseconds(1));
    }
  }
  size_t PendingWork() const override { return busy_() ? 1 : 0; }

 private:
  std::function<bool()> busy_;
};

}  // namespace engine

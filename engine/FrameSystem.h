// FrameSystem is a part of the engine that takes a step once a frame in a fixed phase of the
// frame order: the tweens (after the routines) and the renderer (last). Main thread only; the
// engine does not own its systems: whoever adds one removes it before it goes away.
#pragma once

#include <cstddef>

namespace engine {

enum class FramePhase { Tweens, Render };

class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  virtual void Step() = 0;
  // Work still running (tweens), which keeps the headless driver's until-idle waiting.
  virtual size_t PendingWork() const { return 0; }
};

}  // namespace engine

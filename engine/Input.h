// Input collects what the player did since the last frame (taps on objects, presses of the back
// key) and hands it to the game in the input phase of the next frame: taps go to their handler,
// and the back key reads as "went down this frame" for exactly that frame. The window and the
// headless driver feed it. Main thread only; owned by the Engine.
#pragma once

#include <vector>

#include "engine/Ref.h"
#include "engine/SceneObject.h"

namespace engine {

class TapHandler;

class Input {
 public:
  void QueueTap(SceneObject& target);
  void QueueBack();

  // The back key went down in this frame (true for one frame per press).
  bool BackKeyDown() const { return backDown_; }

  // The handler a tap on `target` reaches, or none.
  static TapHandler* FindTapHandler(SceneObject& target);

  // The input phase: makes the queued presses current and delivers the taps.
  void BeginFrame();
  // Presses and taps not yet delivered.
  size_t Pending() const { return taps_.size() + backQueued_; }

 private:
  std::vector<Ref<SceneObject>> taps_;
  int backQueued_ = 0;
  bool backDown_ = false;
};

}  // namespace engine

// Input collects what the player did since the last frame (taps on objects, presses of the back
// key) and hands it to the game in the input phase of the next frame: taps go to their handler,
// and the back key reads as "went down this frame" for exactly that frame. The window and the
// headless driver feed it. Main thread only; owned by the Engine.
//
// One press of the back key reaches one handler: every handler asks TakeBackKey(), which is true
// for the first caller in the frame of the press only, and asks it only when the press is its
// to take. So a popup takes the press when it is the top of the game's back-button stack, and
// the navigation takes it when the stack is empty; whichever runs first, the other finds the
// press taken (the popup that closed itself has emptied the stack, but the press is gone too).
#pragma once

#include <optional>
#include <vector>

#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/Vector.h"

namespace engine {

class TapHandler;

class Input {
 public:
  // `screenPoint` is where the tap landed (screen units, origin at the bottom left), when known.
  void QueueTap(SceneObject& target, std::optional<Vec2> screenPoint = std::nullopt);
  void QueueBack();

  // The back key went down in this frame (true for one frame per press).
  bool BackKeyDown() const { return backDown_; }
  // True once per press: for the first caller in the frame in which the back key went down.
  bool TakeBackKey();
  // Where the tap being delivered landed; none outside a delivery or for a tap without a point.
  std::optional<Vec2> TapPosition() const { return tapPosition_; }

  // The handler a tap on `target` reaches, or none.
  static TapHandler* FindTapHandler(SceneObject& target);

  // The input phase: makes the queued presses current and delivers the taps.
  void BeginFrame();
  // Presses and taps not yet delivered.
  size_t Pending() const { return taps_.size() + backQueued_; }

 private:
  struct Tap {
    Ref<SceneObject> target;
    std::optional<Vec2> point;
  };
  std::vector<Tap> taps_;
  int backQueued_ = 0;
  bool backDown_ = false;
  bool backTaken_ = false;
  std::optional<Vec2> tapPosition_;
};

}  // namespace engine

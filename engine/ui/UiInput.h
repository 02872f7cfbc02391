// UiInput turns a point on the screen into a tap: it hits the topmost raycast target drawn
// there (see UiTree), skipping graphics below a canvas group that does not block raycasts and
// outside the clip of their scroll views, and queues the tap on the object hit for the next
// frame's input phase. While the UI input is off (the global switch), nothing is hit.
// Main thread only; reads the running engine.
#pragma once

#include "engine/Vector.h"

namespace engine {

class SceneObject;

class UiInput {
 public:
  static bool Enabled();
  static void SetEnabled(bool enabled);

  // The object of the topmost raycast target at `point`, whatever the switch; none when none.
  static SceneObject* HitTest(Vec2 point);
  // Queues a tap at `point` on what it hits; gives that object, or none (switch off, no hit).
  static SceneObject* TapAt(Vec2 point);
};

}  // namespace engine

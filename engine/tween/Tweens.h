// Tweens makes the tweens of the game: moves (world or local, all axes or one, or to another
// object's position as it is when the tween starts), scales, fades and colours of images,
// labels and canvas groups, image fills, rectangle sizes, float values with an update callback,
// and moves along a Catmull-Rom path through two to four points. Each returns the Tween to chain
// its options onto (ease, delay, loops, real time, relative end, id, callbacks). The target of a
// tween is the object passed in (the transform, the graphic, the group, the rect); Kill and
// IsTweening find tweens by it, KillById by id. Main thread only; the running engine's
// TweenRunner owns the tweens.
#pragma once

#include <functional>
#include <vector>

#include "engine/Color.h"
#include "engine/Vector.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Transform;

class Tweens {
 public:
  static Tween Move(Transform& t, Vec3 to, double duration);
  static Tween MoveX(Transform& t, float x, double duration);
  static Tween MoveY(Transform& t, float y, double duration);
  static Tween LocalMove(Transform& t, Vec3 to, double duration);
  static Tween LocalMoveX(Transform& t, float x, double duration);
  static Tween LocalMoveY(Transform& t, float y, double duration);
  // To `destination`'s world position, read when the tween starts.
  static Tween MoveTo(Transform& t, const Transform& destination, double duration);
  static Tween Scale(Transform& t, Vec3 to, double duration);
  static Tween Scale(Transform& t, float to, double duration);
  // Along the curve through `points` (world positions; the object jumps to the first).
  static Tween Path(Transform& t, std::vector<Vec3> points, double duration, int resolution = 10);

  static Tween Fade(Graphic& g, float alpha, double duration);
  static Tween Fade(CanvasGroup& g, float alpha, double duration);
  static Tween ToColor(Graphic& g, Color to, double duration);
  static Tween Fill(Image& image, float amount, double duration);
  static Tween Size(RectTransform& rect, Vec2 sizeDelta, double duration);
  // From `from` to `to`, handing each value to `onValue`; no target unless one is set.
  static Tween Value(float from, float to, double duration, std::function<void(float)> onValue);

  // Kills the tweens of `target` (see Tween::Kill); gives how many.
  template <class T>
  static int Kill(const T& target, bool complete = false) {
    return KillTarget(&target, complete);
  }
  static int KillById(const TweenId& id, bool complete = false);
  template <class T>
  static bool IsTweening(const T& target) {
    return IsTweeningTarget(&target);
  }

 private:
  static int KillTarget(const void* target, bool complete);
  static bool IsTweeningTarget(const void* target);
};

}  // namespace engine

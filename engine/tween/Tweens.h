// Tweens makes the tweens of the game: moves (world or local, all axes or one, or to another
// object's position as it is when the tween starts), scales, float values with an update
// callback, moves along a Catmull-Rom path through two to four points, and any value by its
// getter and setter (To, on which the UI's tweens build: see engine/ui/UiTweens.h). Each returns
// the Tween to chain its options onto (ease, delay, loops, real time, relative end, id,
// callbacks). The target of a tween is the object passed in (the transform; for the UI's, the
// graphic, the group, the rect); Kill and IsTweening find tweens by it, KillById by id. Main
// thread only; the running engine's TweenRunner owns the tweens.
#pragma once

#include <functional>
#include <type_traits>
#include <vector>

#include "engine/Color.h"
#include "engine/Vector.h"
#include "engine/tween/Tween.h"

namespace engine {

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

  // From `from` to `to`, handing each value to `onValue`; no target unless one is set.
  static Tween Value(float from, float to, double duration, std::function<void(float)> onValue);
  // One value of `target` (the key Kill and IsTweening find it by; see Key) to `to`: `get` reads
  // the start value when the tween starts, `set` writes each step's value; the destruction of
  // `owner`, when given, kills the tween. For float, Vec2, Vec3 and Color.
  template <class V>
  static Tween To(const void* target, Object* owner, std::function<V()> get,
                  std::function<void(V)> set, V to, double duration);

  // Kills the tweens of `target` (see Tween::Kill); gives how many.
  template <class T>
  static int Kill(const T& target, bool complete = false) {
    return KillTarget(Key(target), complete);
  }
  static int KillById(const TweenId& id, bool complete = false);
  template <class T>
  static bool IsTweening(const T& target) {
    return IsTweeningTarget(Key(target));
  }

  // How a tween knows its target: an engine object by its Object part, anything else by address.
  template <class T>
  static const void* Key(const T& target) {
    if constexpr (std::is_base_of_v<Object, T>) {
      return static_cast<const Object*>(&target);
    } else {
      return &target;
    }
  }

 private:
  static int KillTarget(const void* target, bool complete);
  static bool IsTweeningTarget(const void* target);
};

}  // namespace engine

/*
 * Builds tweens out of three functions: one reads the start value, one gives the end value, one
 * writes the mixed value. The public factories differ mainly in these functions and all end in
 * Property, which wraps them as the `capture` and `apply` steps and hands the state to the current
 * runner. Nothing is read or written when a tween is made; the runner calls `capture` once at the
 * start and `apply` on each advance after it. Killing and asking by target or id go to the runner
 * as match functions.
 */
#include "engine/tween/Tweens.h"

#include <memory>

#include "engine/SceneObject.h"
#include "engine/tween/CatmullRomPath.h"
#include "engine/tween/TweenRunner.h"

namespace engine {
namespace {

// Eased progress may leave 0..1 with the back and elastic curves, and the mix then goes past the
// end: from 0 to 10 at 1.1 gives 11.
float Mix(float a, float b, float t) { return a + (b - a) * t; }
Vec2 Mix(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
Vec3 Mix(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
Color Mix(Color a, Color b, float t) { return Color::Lerp(a, b, t); }
float Plus(float a, float b) { return a + b; }
Vec2 Plus(Vec2 a, Vec2 b) { return a + b; }
Vec3 Plus(Vec3 a, Vec3 b) { return a + b; }
// Adds channel by channel without clamping, so a relative colour tween may aim beyond the usual
// range.
Color Plus(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }

// A tween's state with the value it moves: one allocation holds both, and the steps reach the
// value through the state that owns them.
template <class V>
struct PropertyState : detail::TweenState {
  // Both are called once, during `capture`; `set` is called for every applied step.
  std::function<V()> get, end;
  std::function<void(V)> set;
  V from{}, to{};
};

// A tween of one value of `target` (kept alive by `owner`): `get` reads it, `set` writes it,
// `end` gives the end value when the tween starts.
template <class V>
Tween Property(const void* target, Object* owner, std::function<V()> get,
               std::function<void(V)> set, std::function<V()> end, double duration) {
  auto state = std::make_shared<PropertyState<V>>();
  state->target = target;
  if (owner) {
    state->owner = Ref<Object>(*owner);
    state->hasOwner = true;
  }
  state->get = std::move(get);
  state->end = std::move(end);
  state->set = std::move(set);
  // A plain pointer on purpose: the state owns these lambdas, so a shared pointer in them would
  // form a cycle and the state would never be freed.
  PropertyState<V>* const values = state.get();
  state->capture = [values](bool relative) {
    // The start value must be read first, since a relative end is built on it: from 3 with an end
    // of 5 gives 8.
    values->from = values->get();
    values->to = relative ? Plus(values->from, values->end()) : values->end();
  };
  state->apply = [values](float p) { values->set(Mix(values->from, values->to, p)); };
  state->duration = duration;
  return TweenRunner::Current().Add(std::move(state));
}

// Wraps an end value known in advance in the form Property expects.
template <class V>
std::function<V()> Fixed(V v) {
  return [v] { return v; };
}

// A tween of one axis (0: x, 1: y) of the world or local position.
Tween Axis(Transform& t, int axis, float to, double duration, bool world) {
  auto get = [&t, axis, world] {
    Vec3 p = world ? t.Position() : t.LocalPosition();
    return axis == 0 ? p.x : p.y;
  };
  auto set = [&t, axis, world](float v) {
    // The position is read afresh at each step and just one axis replaced, so an x tween and a y
    // tween can run on the same transform without undoing each other.
    Vec3 p = world ? t.Position() : t.LocalPosition();
    (axis == 0 ? p.x : p.y) = v;
    world ? t.SetPosition(p) : t.SetLocalPosition(p);
  };
  return Property<float>(&t, &t.Owner(), get, set, Fixed(to), duration);
}

}  // namespace

Tween Tweens::Move(Transform& t, Vec3 to, double duration) {
  // The lambdas hold the transform by reference, which is valid only while its object lives.
  // Passing the object as owner makes the runner end the tween once it is destroyed.
  return Property<Vec3>(
      &t, &t.Owner(), [&t] { return t.Position(); }, [&t](Vec3 v) { t.SetPosition(v); }, Fixed(to),
      duration);
}

Tween Tweens::MoveX(Transform& t, float x, double duration) {
  return Axis(t, 0, x, duration, true);
}
Tween Tweens::MoveY(Transform& t, float y, double duration) {
  return Axis(t, 1, y, duration, true);
}

Tween Tweens::LocalMove(Transform& t, Vec3 to, double duration) {
  return Property<Vec3>(
      &t, &t.Owner(), [&t] { return t.LocalPosition(); }, [&t](Vec3 v) { t.SetLocalPosition(v); },
      Fixed(to), duration);
}

Tween Tweens::LocalMoveX(Transform& t, float x, double duration) {
  return Axis(t, 0, x, duration, false);
}

Tween Tweens::LocalMoveY(Transform& t, float y, double duration) {
  return Axis(t, 1, y, duration, false);
}

Tween Tweens::MoveTo(Transform& t, const Transform& destination, double duration) {
  Ref<SceneObject> to(destination.Owner());
  // The end function runs once, at the start, so a destination that moves later is not followed.
  return Property<Vec3>(
      &t, &t.Owner(), [&t] { return t.Position(); }, [&t](Vec3 v) { t.SetPosition(v); },
      [to] { return to->GetTransform().Position(); }, duration);
}

Tween Tweens::Scale(Transform& t, Vec3 to, double duration) {
  return Property<Vec3>(
      &t, &t.Owner(), [&t] { return t.LocalScale(); }, [&t](Vec3 v) { t.SetLocalScale(v); },
      Fixed(to), duration);
}

Tween Tweens::Scale(Transform& t, float to, double duration) {
  // One factor for all three axes, z included.
  return Scale(t, Vec3{to, to, to}, duration);
}

Tween Tweens::Path(Transform& t, std::vector<Vec3> points, double duration, int resolution) {
  // Shared because std::function needs a copyable callable; copies of the setter then use one
  // sampled path.
  auto path = std::make_shared<CatmullRomPath>(std::move(points), resolution);
  // The tweened value is the share of the path covered, from 0 to 1, not a position. Where the
  // object stood before plays no part, and the path clamps an overshooting ease to its ends.
  return Property<float>(
      &t, &t.Owner(), [] { return 0.0f; }, [&t, path](float p) { t.SetPosition(path->At(p)); },
      Fixed(1.0f), duration);
}

Tween Tweens::Value(float from, float to, double duration, std::function<void(float)> onValue) {
  // Without an owner, this tween is not ended by any object's destruction unless SetTarget adds
  // one, so what `onValue` refers to must outlive the tween or the tween be killed first.
  return Property<float>(
      nullptr, nullptr, [from] { return from; }, std::move(onValue), Fixed(to), duration);
}

template <class V>
Tween Tweens::To(const void* target, Object* owner, std::function<V()> get,
                 std::function<void(V)> set, V to, double duration) {
  return Property<V>(target, owner, std::move(get), std::move(set), Fixed(to), duration);
}

// The template's body is in this file, so other files can link only against the value types
// instantiated here. A new type needs its own line, plus a Mix and a Plus overload.
template Tween Tweens::To<float>(const void*, Object*, std::function<float()>,
                                 std::function<void(float)>, float, double);
template Tween Tweens::To<Vec2>(const void*, Object*, std::function<Vec2()>,
                                std::function<void(Vec2)>, Vec2, double);
template Tween Tweens::To<Vec3>(const void*, Object*, std::function<Vec3()>,
                                std::function<void(Vec3)>, Vec3, double);
template Tween Tweens::To<Color>(const void*, Object*, std::function<Color()>,
                                 std::function<void(Color)>, Color, double);

int Tweens::KillTarget(const void* target, bool complete) {
  // Compares bare addresses, so the key must be the same pointer the tween was made with.
  return TweenRunner::Current().Kill([target](auto& s) { return s.target == target; }, complete);
}

int Tweens::KillById(const TweenId& id, bool complete) {
  // Empty ids compare equal to each other, so without this check an empty id would pick every
  // tween that was given none.
  if (id.Empty()) return 0;
  // A number and a text are different alternatives of the id, so 1 does not match "1".
  return TweenRunner::Current().Kill([&id](auto& s) { return s.id == id; }, complete);
}

bool Tweens::IsTweeningTarget(const void* target) {
  return TweenRunner::Current().Any([target](auto& s) { return s.target == target; });
}

}  // namespace engine

/*
 * Converts points between an object's local space, its parent's and the world. ToParent and its
 * inverse FromParent cross a single level; the world conversions repeat them along the chain of
 * parents, and world positions go through those. Nothing is cached, so a moved ancestor shows in
 * the next call.
 */
#include "engine/Transform.h"

#include <cmath>
#include <numbers>

#include "engine/SceneObject.h"

namespace engine {
namespace {

// A quarter turn about z (axis 2) takes (1, 0, 0) to (0, 1, 0).
Vec3 RotateAxis(Vec3 v, float degrees, int axis) {
  if (degrees == 0) return v;
  double r = degrees * std::numbers::pi / 180.0;
  float c = static_cast<float>(std::cos(r)), s = static_cast<float>(std::sin(r));
  switch (axis) {
    case 0:
      return {v.x, c * v.y - s * v.z, s * v.y + c * v.z};
    case 1:
      return {c * v.x + s * v.z, v.y, -s * v.x + c * v.z};
    default:
      return {c * v.x - s * v.y, s * v.x + c * v.y, v.z};
  }
}

float Divide(float a, float b) { return b == 0 ? 0 : a / b; }

}  // namespace

Vec3 Transform::ToParent(Vec3 p) const {
  p = {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
  p = RotateAxis(p, localEuler_.z, 2);
  p = RotateAxis(p, localEuler_.x, 0);
  p = RotateAxis(p, localEuler_.y, 1);
  return p + localPosition_;
}

Vec3 Transform::FromParent(Vec3 p) const {
  // Undoes ToParent's steps in reverse order; rotations about different axes do not commute, so
  // another order would not lead back to the same point.
  p = p - localPosition_;
  p = RotateAxis(p, -localEuler_.y, 1);
  p = RotateAxis(p, -localEuler_.x, 0);
  p = RotateAxis(p, -localEuler_.z, 2);
  return {Divide(p.x, localScale_.x), Divide(p.y, localScale_.y), Divide(p.z, localScale_.z)};
}

Vec3 Transform::LocalToWorld(Vec3 local) const {
  for (const SceneObject* o = &owner_; o; o = o->Parent())
    local = o->GetTransform().ToParent(local);
  return local;
}

Vec3 Transform::WorldToLocal(Vec3 world) const {
  if (const SceneObject* parent = owner_.Parent()) {
    // Ancestors first: the root's step is undone before its child's.
    world = parent->GetTransform().WorldToLocal(world);
  }
  return FromParent(world);
}

Vec3 Transform::Position() const {
  const SceneObject* parent = owner_.Parent();
  // Starts at the parent, since localPosition_ is already in the parent's space.
  return parent ? parent->GetTransform().LocalToWorld(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 world) {
  const SceneObject* parent = owner_.Parent();
  localPosition_ = parent ? parent->GetTransform().WorldToLocal(world) : world;
}

Vec3 Transform::LossyScale() const {
  Vec3 s = localScale_;
  for (const SceneObject* o = owner_.Parent(); o; o = o->Parent()) {
    Vec3 p = o->GetTransform().LocalScale();
    s = {s.x * p.x, s.y * p.y, s.z * p.z};
  }
  return s;
}

}  // namespace engine

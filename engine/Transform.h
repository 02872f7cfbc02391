// Transform is the placement of one scene object: local position, Euler rotation (degrees, applied
// about z, then x, then y) and scale (z included), relative to the parent object, with world
// position and scale computed through the ancestors. Main thread only; owned by its SceneObject.
#pragma once

#include "engine/Vector.h"

namespace engine {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}
  SceneObject& Owner() const { return owner_; }

  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) { localPosition_ = p; }
  Vec3 LocalEulerAngles() const { return localEuler_; }
  void SetLocalEulerAngles(Vec3 degrees) { localEuler_ = degrees; }
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) { localScale_ = s; }

  // World position; setting it moves the local position so the object lands there.
  Vec3 Position() const;
  void SetPosition(Vec3 world);
  // Product of the scales from the root down (rotations left out).
  Vec3 LossyScale() const;

  // A point in this object's local space, seen from the world, and back. An axis of scale 0
  // maps every world coordinate of that axis to 0.
  Vec3 LocalToWorld(Vec3 local) const;
  Vec3 WorldToLocal(Vec3 world) const;

 private:
  Vec3 ToParent(Vec3 local) const;
  Vec3 FromParent(Vec3 inParent) const;

  SceneObject& owner_;
  Vec3 localPosition_;
  Vec3 localEuler_;
  Vec3 localScale_ = Vec3::One();
};

}  // namespace engine

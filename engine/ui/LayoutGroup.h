// LayoutGroup is the base of the layout groups (LinearLayoutGroup, GridLayoutGroup), which
// arrange the direct children of a UI object: every active child with a rect that is not marked
// to ignore layout, in sibling order, inside the object's rectangle less the padding, aligned as
// asked. A disabled group (or one on an inactive object) leaves its children alone. The UI's
// layout pass calls Arrange once a frame (for the groups signed in while enabled on an active
// object); game code may call it to see the layout at once.
// Main thread only; owned by its SceneObject.
#pragma once

#include <boost/describe/class.hpp>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Vector.h"
#include "engine/ui/Alignment.h"

namespace engine {

class RectTransform;
class UiSystem;

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};
BOOST_DESCRIBE_STRUCT(Padding, (), (left, right, top, bottom))

class LayoutGroup : public Behaviour {
 public:
  const Padding& GetPadding() const { return padding_; }
  void SetPadding(Padding padding) { padding_ = padding; }
  Alignment ChildAlignment() const { return alignment_; }
  void SetChildAlignment(Alignment alignment) { alignment_ = alignment; }

  virtual void Arrange() = 0;

  // Sign in to the layout pass and out of it.
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // The children that take part (valid until the next call), the object's own rectangle (every
  // child's parent rectangle, added when it has none) and the rectangle the children go in (local
  // space, padding removed).
  const std::vector<RectTransform*>& Children() const;
  Rect Space() const;
  Rect Inner(Rect space) const;
  // Puts `child`'s rectangle, of size `size`, with its lower left corner at `corner` (local
  // space).
  static void Place(RectTransform& child, Vec2 size, Vec2 corner);

 private:
  void SignOut();

  Padding padding_;
  Alignment alignment_ = Alignment::UpperLeft;
  // The pass signed in to, which outlives the objects (the engine ends them first).
  UiSystem* pass_ = nullptr;
  // Children's list, kept so that a pass allocates none.
  mutable std::vector<RectTransform*> children_;
};

}  // namespace engine

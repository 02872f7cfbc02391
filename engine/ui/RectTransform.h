// RectTransform places a UI object as a rectangle inside its parent's rectangle: anchors (a
// point or a box in the parent, 0..1 of its size), a pivot (0..1 of its own size), a size delta
// (the size beyond the anchor box) and the anchored position (of the pivot from the anchor
// point). The object's Transform stays the truth for its position: the anchored position is read
// from and written to the local position, so moves and tweens of the transform and of the rect
// agree. Changing a rectangle's size, anchors or pivot keeps the anchored positions of every
// rectangle below it. World units are screen units under a canvas (see Canvas).
// Main thread only; owned by its SceneObject.
#pragma once

#include "engine/Component.h"
#include "engine/Vector.h"

namespace engine {

class RectTransform : public Component {
 public:
  // The object's rect transform, added (centred, 100 x 100) when it has none.
  static RectTransform& Of(SceneObject& object);

  Vec2 AnchorMin() const { return anchorMin_; }
  Vec2 AnchorMax() const { return anchorMax_; }
  Vec2 Pivot() const { return pivot_; }
  Vec2 SizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(Vec2 anchor);
  void SetAnchorMax(Vec2 anchor);
  // Both anchors at one point.
  void SetAnchors(Vec2 anchor);
  void SetPivot(Vec2 pivot);
  void SetSizeDelta(Vec2 sizeDelta);

  Vec2 AnchoredPosition() const;
  void SetAnchoredPosition(Vec2 position);
  // All of the shape in one step: what the five setters give one after the other.
  void SetShape(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 sizeDelta, Vec2 position);
  // SetShape for a given parent rectangle (what ParentRect gives), so that a build from the top
  // down does not walk to the root for each object.
  void SetShapeIn(Rect parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 sizeDelta,
                  Vec2 position);
  // Width and height: the anchor box's share of the parent's size plus the size delta.
  Vec2 Size() const;
  // Size for a given parent rectangle (what ParentRect gives), for a walk over many children.
  Vec2 SizeIn(Rect parent) const;
  // Sets the size delta so that the size becomes `size` with the current anchors.
  void SetSize(Vec2 size);
  // SetSize for a given parent rectangle (what ParentRect gives).
  void SetSizeIn(Rect parent, Vec2 size);

  // The rectangle in the object's own space (the pivot at the origin).
  Rect LocalRect() const;
  // LocalRect for a given parent rectangle: a walk down a tree computes each rectangle once from
  // its parent's instead of from the root.
  Rect LocalRectIn(Rect parent) const;
  // The parent's local rectangle; an empty one at the origin when the parent has none.
  Rect ParentRect() const;
  // The bounds of the rectangle's corners in world (screen) space.
  Rect WorldRect() const;

 private:
  Vec2 AnchorReferenceIn(Rect parent) const;
  Vec2 AnchoredPositionIn(Rect parent) const;
  void SetAnchoredPositionIn(Rect parent, Vec2 position);
  // Runs `change`, then puts this rectangle and every one below back at its anchored position
  // in the parent rectangle `parent` (what ParentRect gives).
  template <class F>
  void Reshape(F&& change);
  template <class F>
  void ReshapeIn(Rect parent, F&& change);
  // Puts `object` and every rectangle below it back at its anchored position once its parent's
  // rectangle went from `before` to `after`.
  static void KeepPositionsBelow(SceneObject& object, Rect before, Rect after);

  Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
  Vec2 sizeDelta_{100, 100};
};

}  // namespace engine

#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <utility>

#include "engine/SceneObject.h"

namespace engine {
namespace {

Vec2 Lerp(Vec2 a, Vec2 b, Vec2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }

}  // namespace

RectTransform& RectTransform::Of(SceneObject& object) {
  if (auto* rect = object.GetComponent<RectTransform>()) return *rect;
  return object.AddComponent<RectTransform>();
}

template <class F>
void RectTransform::Reshape(F&& change) {
  ReshapeIn(ParentRect(), change);
}

template <class F>
void RectTransform::ReshapeIn(Rect parent, F&& change) {
  // Only this shape changes: below it only the parents' rectangles do, so one walk down keeps
  // and restores each position, with both rectangles computed once from the parent's.
  const Rect before = LocalRectIn(parent);
  const Vec2 kept = AnchoredPositionIn(parent);
  change();
  SetAnchoredPositionIn(parent, kept);
  const Rect after = LocalRectIn(parent);
  for (size_t i = 0; i < Owner().ChildCount(); ++i)
    KeepPositionsBelow(Owner().Child(i), before, after);
}

void RectTransform::KeepPositionsBelow(SceneObject& object, Rect before, Rect after) {
  // Inactive objects too, parents first; one without a rect transform gives its children the
  // empty rectangle ParentRect gives them.
  Rect ownBefore{}, ownAfter{};
  auto* rect = object.GetComponent<RectTransform>();
  if (rect) rect->SetAnchoredPositionIn(after, rect->AnchoredPositionIn(before));
  if (object.ChildCount() == 0) return;
  // Only the children need this object's rectangles.
  if (rect) {
    ownBefore = rect->LocalRectIn(before);
    ownAfter = rect->LocalRectIn(after);
  }
  for (size_t i = 0; i < object.ChildCount(); ++i) {
    KeepPositionsBelow(object.Child(i), ownBefore, ownAfter);
  }
}

void RectTransform::SetAnchorMin(Vec2 anchor) {
  Reshape([&] { anchorMin_ = anchor; });
}

void RectTransform::SetAnchorMax(Vec2 anchor) {
  Reshape([&] { anchorMax_ = anchor; });
}

void RectTransform::SetAnchors(Vec2 anchor) {
  Reshape([&] { anchorMin_ = anchorMax_ = anchor; });
}

void RectTransform::SetPivot(Vec2 pivot) {
  Reshape([&] { pivot_ = pivot; });
}

void RectTransform::SetSizeDelta(Vec2 sizeDelta) {
  Reshape([&] { sizeDelta_ = sizeDelta; });
}

void RectTransform::SetShape(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 sizeDelta,
                             Vec2 position) {
  SetShapeIn(ParentRect(), anchorMin, anchorMax, pivot, sizeDelta, position);
}

void RectTransform::SetShapeIn(Rect parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                               Vec2 sizeDelta, Vec2 position) {
  auto change = [&] {
    anchorMin_ = anchorMin;
    anchorMax_ = anchorMax;
    pivot_ = pivot;
    sizeDelta_ = sizeDelta;
  };
  // The object's own position is set anew below: only what lies below it needs keeping (and a
  // document's objects get their shape before their children exist).
  if (Owner().ChildCount() == 0) {
    change();
  } else {
    Reshape(change);
  }
  SetAnchoredPositionIn(parent, position);
}

Rect RectTransform::ParentRect() const {
  SceneObject* parent = Owner().Parent();
  RectTransform* rect = parent ? parent->GetComponent<RectTransform>() : nullptr;
  return rect ? rect->LocalRect() : Rect{};
}

Vec2 RectTransform::AnchorReferenceIn(Rect parent) const {
  Vec2 anchor = Lerp(anchorMin_, anchorMax_, pivot_);
  return {parent.x + anchor.x * parent.width, parent.y + anchor.y * parent.height};
}

Vec2 RectTransform::AnchoredPosition() const { return AnchoredPositionIn(ParentRect()); }

Vec2 RectTransform::AnchoredPositionIn(Rect parent) const {
  Vec3 local = Owner().GetTransform().LocalPosition();
  Vec2 reference = AnchorReferenceIn(parent);
  return {local.x - reference.x, local.y - reference.y};
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
  SetAnchoredPositionIn(ParentRect(), position);
}

void RectTransform::SetAnchoredPositionIn(Rect parent, Vec2 position) {
  Transform& t = Owner().GetTransform();
  Vec2 reference = AnchorReferenceIn(parent);
  t.SetLocalPosition({reference.x + position.x, reference.y + position.y, t.LocalPosition().z});
}

Vec2 RectTransform::Size() const { return SizeIn(ParentRect()); }

Vec2 RectTransform::SizeIn(Rect parent) const {
  return {(anchorMax_.x - anchorMin_.x) * parent.width + sizeDelta_.x,
          (anchorMax_.y - anchorMin_.y) * parent.height + sizeDelta_.y};
}

void RectTransform::SetSize(Vec2 size) { SetSizeIn(ParentRect(), size); }

void RectTransform::SetSizeIn(Rect parent, Vec2 size) {
  const Vec2 sizeDelta{size.x - (anchorMax_.x - anchorMin_.x) * parent.width,
                       size.y - (anchorMax_.y - anchorMin_.y) * parent.height};
  ReshapeIn(parent, [&] { sizeDelta_ = sizeDelta; });
}

Rect RectTransform::LocalRect() const { return LocalRectIn(ParentRect()); }

Rect RectTransform::LocalRectIn(Rect parent) const {
  const Vec2 size = SizeIn(parent);
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Rect RectTransform::WorldRect() const {
  const Rect local = LocalRect();
  // With no rotation up to the root each axis maps on its own, so the corners' two x and two y
  // go up in one walk, through the very steps each corner would take.
  float xs[2] = {local.x, local.MaxX()}, ys[2] = {local.y, local.MaxY()};
  bool rotated = false;
  for (const SceneObject* o = &Owner(); o && !rotated; o = o->Parent()) {
    const Transform& t = o->GetTransform();
    rotated = t.LocalEulerAngles() != Vec3{};
    const Vec3 scale = t.LocalScale(), position = t.LocalPosition();
    for (float& x : xs) x = x * scale.x + position.x;
    for (float& y : ys) y = y * scale.y + position.y;
  }
  if (!rotated) {
    const float x0 = std::min(xs[0], xs[1]), y0 = std::min(ys[0], ys[1]);
    return {x0, y0, std::max(xs[0], xs[1]) - x0, std::max(ys[0], ys[1]) - y0};
  }
  const Transform& t = Owner().GetTransform();
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool first = true;
  for (Vec2 corner : {Vec2{local.x, local.y}, Vec2{local.MaxX(), local.y},
                      Vec2{local.x, local.MaxY()}, Vec2{local.MaxX(), local.MaxY()}}) {
    Vec3 w = t.LocalToWorld({corner.x, corner.y, 0});
    if (first) {
      x0 = x1 = w.x;
      y0 = y1 = w.y;
      first = false;
    }
    x0 = std::min(x0, w.x), x1 = std::max(x1, w.x);
    y0 = std::min(y0, w.y), y1 = std::max(y1, w.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine

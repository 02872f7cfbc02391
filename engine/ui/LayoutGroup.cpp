/*
 * Gives layout groups their sign-in to the UI's pass and the steps their Arrange builds on:
 * collect the children, take the rectangle, remove the padding, place each child.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/SceneObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void LayoutGroup::OnEnable() {
  pass_ = &UiSystem::Current();
  pass_->SignIn(*this);
}

void LayoutGroup::OnDisable() { SignOut(); }

void LayoutGroup::OnDestroy() { SignOut(); }

void LayoutGroup::SignOut() {
  // Disabling and destroying both come here; the cleared pointer makes a second call do nothing.
  if (pass_) pass_->SignOut(*this);
  pass_ = nullptr;
}

const std::vector<RectTransform*>& LayoutGroup::Children() const {
  std::vector<RectTransform*>& children = children_;
  // One list is refilled on each call, so a reference from an earlier call changes with it.
  children.clear();
  for (size_t i = 0; i < Owner().ChildCount(); ++i) {
    SceneObject& child = Owner().Child(i);
    if (!child.ActiveSelf()) continue;
    auto* element = child.GetComponent<LayoutElement>();
    if (element && element->IgnoreLayout()) continue;
    if (auto* rect = child.GetComponent<RectTransform>()) children.push_back(rect);
  }
  return children;
}

Rect LayoutGroup::Space() const { return RectTransform::Of(Owner()).LocalRect(); }

Rect LayoutGroup::Inner(Rect r) const {
  return {r.x + padding_.left, r.y + padding_.bottom, r.width - padding_.left - padding_.right,
          r.height - padding_.top - padding_.bottom};
}

void LayoutGroup::Place(RectTransform& child, Vec2 size, Vec2 corner) {
  // An object's local position is its pivot point: a corner at 20, width 100 and pivot 0.5 give
  // 70. Z is kept.
  const Vec2 pivot = child.Pivot();
  Transform& t = child.Owner().GetTransform();
  t.SetLocalPosition(
      {corner.x + pivot.x * size.x, corner.y + pivot.y * size.y, t.LocalPosition().z});
}

}  // namespace engine

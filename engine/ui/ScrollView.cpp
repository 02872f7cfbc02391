/*
 * No scroll position is stored: each call derives it from the world rectangles of content and
 * viewport, and scrolling moves the content's transform.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float ScrollView::Offset() const {
  RectTransform* content = content_.Get();
  if (!content) return 0;
  return content->WorldRect().MaxY() - RectTransform::Of(Owner()).WorldRect().MaxY();
}

float ScrollView::MaxOffset() const {
  RectTransform* content = content_.Get();
  if (!content) return 0;
  return std::max(0.0f,
                  content->WorldRect().height - RectTransform::Of(Owner()).WorldRect().height);
}

void ScrollView::ScrollBy(float delta) {
  RectTransform* content = content_.Get();
  if (!content) return;
  float offset = Offset();
  // With a content of 500 in a viewport of 300 the most is 200, so from offset 150 a delta of 100
  // moves it by 50.
  float target = std::clamp(offset + delta, 0.0f, MaxOffset());
  Transform& t = content->Owner().GetTransform();
  Vec3 p = t.Position();
  t.SetPosition({p.x, p.y + target - offset, p.z});
}

float ScrollView::VerticalPosition() const {
  float max = MaxOffset();
  // Content that fits counts as at the top, which also avoids dividing by zero.
  return max > 0 ? 1 - Offset() / max : 1;
}

void ScrollView::SetVerticalPosition(float position) {
  ScrollBy((1 - std::clamp(position, 0.0f, 1.0f)) * MaxOffset() - Offset());
}

}  // namespace engine

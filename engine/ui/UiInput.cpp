/*
 * A tap is found by testing drawn items against the point and is then queued on the input, not
 * delivered here.
 */
#include "engine/ui/UiInput.h"

#include "engine/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTree.h"

namespace engine {

bool UiInput::Enabled() { return UiSystem::Current().InputEnabled(); }

void UiInput::SetEnabled(bool enabled) { UiSystem::Current().SetInputEnabled(enabled); }

SceneObject* UiInput::HitTest(Vec2 point) {
  // Returning false passes the search on to the next item, so a graphic that is clipped or does
  // not block lets the point through to what lies behind it.
  Graphic* hit = UiTree::FindFromTop(Engine::Current(), [point](const DrawItem& item) {
    Graphic& g = *item.graphic;
    if (!g.RaycastTarget() || (item.clip && !item.clip->Contains(point))) return false;
    auto* rect = g.Owner().GetComponent<RectTransform>();
    if (!rect || !rect->WorldRect().Contains(point)) return false;
    return CanvasGroup::BlocksRaycastsAt(g.Owner());
  });
  return hit ? &hit->Owner() : nullptr;
}

SceneObject* UiInput::TapAt(Vec2 point) {
  // The switch is tested here only; HitTest works without it.
  if (!Enabled()) return nullptr;
  SceneObject* hit = HitTest(point);
  if (hit) Engine::Current().GetInput().QueueTap(*hit, point);
  return hit;
}

}  // namespace engine

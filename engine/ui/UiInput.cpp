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
  auto items = UiTree::Graphics(Engine::Current());
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    Graphic& g = *it->graphic;
    if (!g.RaycastTarget() || (it->clip && !it->clip->Contains(point))) continue;
    auto* rect = g.Owner().GetComponent<RectTransform>();
    if (!rect || !rect->WorldRect().Contains(point)) continue;
    if (!CanvasGroup::BlocksRaycastsAt(g.Owner())) continue;
    return &g.Owner();
  }
  return nullptr;
}

SceneObject* UiInput::TapAt(Vec2 point) {
  if (!Enabled()) return nullptr;
  SceneObject* hit = HitTest(point);
  if (hit) Engine::Current().GetInput().QueueTap(*hit, point);
  return hit;
}

}  // namespace engine

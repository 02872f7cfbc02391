#include "engine/ui/UiTree.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"

namespace engine {
namespace {

void Collect(SceneObject& o, std::optional<Rect> clip, std::vector<DrawItem>& out) {
  if (!o.ActiveInHierarchy()) return;
  if (auto* canvas = o.GetComponent<Canvas>(); canvas && !canvas->Enabled()) return;
  for (Graphic* g : o.GetComponents<Graphic>()) {
    if (g->Enabled()) out.push_back(DrawItem{g, clip});
  }
  if (auto* scroll = o.GetComponent<ScrollView>(); scroll && scroll->Enabled()) {
    Rect view = RectTransform::Of(o).WorldRect();
    clip = clip ? clip->Intersect(view) : view;
  }
  for (size_t i = 0; i < o.ChildCount(); ++i) Collect(o.Child(i), clip, out);
}

}  // namespace

std::vector<DrawItem> UiTree::Graphics(const Engine& engine) {
  std::vector<std::pair<int, SceneObject*>> canvases;
  for (auto& root : engine.Roots()) {
    if (auto* canvas = root->GetComponent<Canvas>())
      canvases.emplace_back(canvas->SortOrder(), root.get());
  }
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](auto& a, auto& b) { return a.first < b.first; });
  std::vector<DrawItem> items;
  for (auto& [order, root] : canvases) Collect(*root, std::nullopt, items);
  return items;
}

}  // namespace engine

#include "engine/ui/UiTree.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"

namespace engine {
namespace {

bool Drawn(const SceneObject& o) {
  if (!o.ActiveInHierarchy()) return false;
  auto* canvas = o.GetComponent<Canvas>();
  return !canvas || canvas->Enabled();
}

// The clip of the children of `o`, below a clip of `clip`.
std::optional<Rect> ClipBelow(SceneObject& o, std::optional<Rect> clip) {
  if (auto* scroll = o.GetComponent<ScrollView>(); scroll && scroll->Enabled()) {
    Rect view = RectTransform::Of(o).WorldRect();
    clip = clip ? clip->Intersect(view) : view;
  }
  return clip;
}

void Collect(SceneObject& o, std::optional<Rect> clip, std::vector<DrawItem>& out) {
  if (!Drawn(o)) return;
  if (o.GetComponent<Graphic>()) {
    for (Graphic* g : o.GetComponents<Graphic>()) {
      if (g->Enabled()) out.push_back(DrawItem{g, clip});
    }
  }
  const std::optional<Rect> inner = ClipBelow(o, clip);
  for (size_t i = 0; i < o.ChildCount(); ++i) Collect(o.Child(i), inner, out);
}

// Collect's order reversed: the children last to first, then the object's own graphics.
Graphic* FindBackwards(SceneObject& o, const std::optional<Rect>& clip,
                       const std::function<bool(const DrawItem&)>& accept) {
  if (!Drawn(o)) return nullptr;
  if (const size_t children = o.ChildCount()) {
    const std::optional<Rect> inner = ClipBelow(o, clip);
    for (size_t i = children; i-- > 0;) {
      if (Graphic* g = FindBackwards(o.Child(i), inner, accept)) return g;
    }
  }
  Graphic* const first = o.GetComponent<Graphic>();
  if (!first) return nullptr;
  // Last to first; the object's first graphic is known, so only those after it are cast.
  for (size_t i = o.ComponentCount(); i-- > 0;) {
    Component& c = o.ComponentAt(i);
    auto* g = &c == first ? first : SceneObject::As<Graphic>(c);
    if (g && g->Enabled() && accept(DrawItem{g, clip})) return g;
    if (g == first) break;
  }
  return nullptr;
}

// The root canvases in drawing order, each with its sort order: by sort order, equal ones in the
// order of the roots.
std::vector<std::pair<int, SceneObject*>> Canvases(const Engine& engine) {
  std::vector<std::pair<int, SceneObject*>> canvases;
  canvases.reserve(engine.Roots().size());
  for (auto& root : engine.Roots()) {
    auto* canvas = root->GetComponent<Canvas>();
    if (!canvas) continue;
    // Inserted after every one not above it: a handful of roots, sorted without a buffer.
    auto at = std::upper_bound(canvases.begin(), canvases.end(), canvas->SortOrder(),
                               [](int order, const auto& entry) { return order < entry.first; });
    canvases.emplace(at, canvas->SortOrder(), root.get());
  }
  return canvases;
}

}  // namespace

std::vector<DrawItem> UiTree::Graphics(const Engine& engine) {
  std::vector<DrawItem> items;
  for (const auto& [order, root] : Canvases(engine)) Collect(*root, std::nullopt, items);
  return items;
}

Graphic* UiTree::FindFromTop(const Engine& engine,
                             const std::function<bool(const DrawItem&)>& accept) {
  const auto roots = Canvases(engine);
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
    if (Graphic* g = FindBackwards(*it->second, std::nullopt, accept)) return g;
  }
  return nullptr;
}

}  // namespace engine

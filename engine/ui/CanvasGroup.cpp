/*
 * Answers what the canvas groups on an object and its ancestors add up to, walking up the tree on
 * every call, so changes to a group show at the next question.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/SceneObject.h"

namespace engine {
namespace {

template <class F>
void ForEachGroup(const SceneObject& object, F&& f) {
  for (const SceneObject* o = &object; o; o = o->Parent()) {
    // The remembered answer spares the casts on the many objects without a group.
    if (!o->GetComponent<CanvasGroup>()) continue;
    for (CanvasGroup* group : o->GetComponents<CanvasGroup>()) {
      // A disabled group is passed over, but the walk goes on to the groups above it.
      if (group->Enabled()) f(*group);
    }
  }
}

}  // namespace

float CanvasGroup::AlphaAt(const SceneObject& object) {
  // Starts at 1, the answer without groups; two nested groups of 0.5 give 0.25.
  float alpha = 1;
  ForEachGroup(object, [&](CanvasGroup& g) { alpha *= g.alpha_; });
  return alpha;
}

bool CanvasGroup::InteractableAt(const SceneObject& object) {
  bool on = true;
  ForEachGroup(object, [&](CanvasGroup& g) { on = on && g.interactable_; });
  return on;
}

bool CanvasGroup::BlocksRaycastsAt(const SceneObject& object) {
  bool on = true;
  ForEachGroup(object, [&](CanvasGroup& g) { on = on && g.blocksRaycasts_; });
  return on;
}

}  // namespace engine

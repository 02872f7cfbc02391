/*
 * Builds a copy under an inactive holder in Make, then hands it over or discards it in Take.
 * Whether the slot is waiting depends on copy_ alone, while holder_ outlasts a Take and serves the
 * next Make. What the copy was made for is kept in parent_ and path_, which Take compares.
 */
#include "engine/document/SpareCopy.h"

#include <exception>

#include "engine/Engine.h"
#include "engine/ui/RectTransform.h"

namespace engine::detail {

namespace {

bool Gone(const SceneObject* object) { return !object || object->IsDestroyPending(); }

// A build places its top in its parent's rectangle: the holder's must be the parent's to the bit.
bool SameShape(SceneObject& holder, const SceneObject& parent) {
  const RectTransform* own = holder.GetComponent<RectTransform>();
  const RectTransform* theirs = parent.GetComponent<RectTransform>();
  return own && theirs && own->LocalRect() == theirs->LocalRect();
}

}  // namespace

bool SpareSlot::Make(const std::string& path, SceneObject& parent, const Build& build) {
  // Only the latest failed path is remembered.
  if (Waiting() || path == failed_ || !TemplateReady(path)) return false;
  const RectTransform* shape = parent.GetComponent<RectTransform>();
  if (!shape) return false;
  // Copies of a parent that outlives scenes wait with it; others go with the scene.
  SceneObject* holder = holder_.Get();
  if (!Gone(holder) && holder->SurvivesSceneChange() != parent.SurvivesSceneChange()) {
    Destroy(*holder);
    holder = nullptr;
  }
  if (Gone(holder)) {
    holder = &SceneObject::Create("Spare copies");
    // Inactive before the build, so that the copy's behaviours do not wake in it.
    holder->SetActive(false);
    if (parent.SurvivesSceneChange()) holder->MarkSurvivesSceneChange();
    holder_ = Ref<SceneObject>(holder);
  }
  RectTransform::Of(*holder).SetShape(shape->AnchorMin(), shape->AnchorMax(), shape->Pivot(),
                                      shape->SizeDelta(), {0, 0});
  // Equal anchors and size need not give equal rectangles, so the result is compared before
  // anything is built.
  if (!SameShape(*holder, parent)) return false;
  try {
    copy_ = Ref<SceneObject>(build(*holder));
  } catch (const std::exception&) {
    failed_ = path;
    return false;
  }
  parent_ = Ref<SceneObject>(&parent);
  path_ = path;
  return true;
}

SceneObject* SpareSlot::Take(const std::string& path, SceneObject* parent) {
  SceneObject* copy = copy_.Get();
  if (!copy) return nullptr;
  // Emptied before the checks: fit or misfit, the next Make may build again.
  copy_.Reset();
  SceneObject* holder = holder_.Get();
  // The holder is tested before SameShape, which dereferences it.
  const bool fits = path == path_ && parent && parent == parent_.Get() && !Gone(holder) &&
                    !Gone(copy) && copy->Parent() == holder && SameShape(*holder, *parent);
  if (!fits) {
    Discard(*copy);
    return nullptr;
  }
  copy->SetParent(parent, false);
  return copy;
}

}  // namespace engine::detail

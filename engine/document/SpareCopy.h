// SpareCopy<T> keeps one copy of a template built ahead of need, in a frame with time to spare,
// so that the frame that needs a fresh copy only moves one into place. The copy waits unwoken
// under an inactive root of its own (no canvas: never drawn, hit or dumped) shaped as the parent
// it was made for; Take moves it under that parent as its last child with its local placing,
// where Instantiate(parent) builds one, and its behaviours wake then, in the order a fresh build
// wakes them. A copy that no longer fits (its parent gone or reshaped, its holder gone with a
// scene) is dropped, and Take builds a fresh one, raising as Instantiate does.
// Main thread only; the engine owns the copy and its holder.
#pragma once

#include <functional>
#include <string>
#include <type_traits>

#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/document/Template.h"

namespace engine {

namespace detail {

// SpareCopy's part that does not depend on the type.
class SpareSlot {
 public:
  using Build = std::function<SceneObject&(SceneObject& holder)>;
  // Builds a copy of the template at `path` for `parent` through `build`; false when none was
  // built: one waits, the template is still being read or failed before, or `parent` has no
  // rectangle.
  bool Make(const std::string& path, SceneObject& parent, const Build& build);
  // The waiting copy of `path` moved under `parent`; none when no copy fits (a misfit is
  // dropped).
  SceneObject* Take(const std::string& path, SceneObject* parent);
  bool Waiting() const { return copy_.IsAlive(); }

 private:
  Ref<SceneObject> holder_;
  Ref<SceneObject> copy_;
  Ref<SceneObject> parent_;
  std::string path_;
  // A template whose build failed is not tried again: Take's fresh build raises its fault.
  std::string failed_;
};

}  // namespace detail

template <class T>
class SpareCopy {
 public:
  bool Make(const Template<T>& source, SceneObject* parent) {
    if (!parent || source.IsNone()) return false;
    return slot_.Make(source.Path(), *parent, [&source](SceneObject& holder) -> SceneObject& {
      if constexpr (std::is_same_v<T, SceneObject>) {
        return source.Instantiate(&holder);
      } else {
        return source.Instantiate(&holder).Owner();
      }
    });
  }
  // The waiting copy when it fits, or else a fresh Instantiate(parent).
  T& Take(const Template<T>& source, SceneObject* parent) {
    if (SceneObject* root = slot_.Take(source.Path(), parent)) {
      if constexpr (std::is_same_v<T, SceneObject>) {
        return *root;
      } else {
        if (T* component = root->GetComponent<T>()) return *component;
        detail::Discard(*root);
      }
    }
    return source.Instantiate(parent);
  }
  bool Waiting() const { return slot_.Waiting(); }

 private:
  detail::SpareSlot slot_;
};

}  // namespace engine

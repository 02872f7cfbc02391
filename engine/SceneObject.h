// SceneObject is a node of the scene tree: a name, its own and its effective active flag, a parent
// and ordered children, a transform and components. Objects are created with Create (they join the
// engine's roots or a parent), destroyed with engine::Destroy at the end of the frame, and found by
// name, by path (names from the root joined by "/") or by component type. Main thread only; the
// engine owns the roots, every object owns its children and components.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"

namespace engine {

namespace detail {
// Set while a component is being constructed, so its constructor knows its object.
inline SceneObject* constructingOwner = nullptr;
// Tells the engine about a new component (it registers behaviours and runs their creation step).
void ComponentAdded(Component& component);
}  // namespace detail

class SceneObject final : public Object {
 public:
  // A new active object under `parent`, or a new root when `parent` is none.
  static SceneObject& Create(std::string name, SceneObject* parent = nullptr);
  ~SceneObject() override { tearingDown_ = true; }

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // The names from the root down, joined by "/".
  std::string Path() const;

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  // Runs the creation, enable and disable steps of the behaviours whose effective state changes;
  // deactivation also ends every routine of the behaviours below.
  void SetActive(bool active);

  SceneObject* Parent() const { return parent_; }
  SceneObject& Root();
  // Moves this object under `parent` (a root when none), as its last child. With
  // `keepWorldPosition` the world position stays and the local one is recomputed. Refused (and
  // logged) when `parent` is this object or below it.
  void SetParent(SceneObject* parent, bool keepWorldPosition = true);
  bool IsBelow(const SceneObject& ancestor) const;

  size_t ChildCount() const { return children_.size(); }
  SceneObject& Child(size_t index) const { return *children_.at(index); }
  size_t SiblingIndex() const;
  // Clamped to the last position.
  void SetSiblingIndex(size_t index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(SIZE_MAX); }

  // The descendant at a relative path of child names ("Panel/Button"), active or not; none when
  // missing.
  SceneObject* Find(std::string_view path) const;

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }

  // Keeps this object's root (and so this object) alive across scene changes.
  void MarkSurvivesSceneChange();
  bool SurvivesSceneChange() const;

  template <class T, class... A>
  T& AddComponent(A&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // This object first, then its descendants depth-first; inactive ones only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // This object first, then its ancestors.
  template <class T>
  T* GetComponentInParent() const;

  // Makes room for this many children and components, so that a build grows no list.
  void Reserve(size_t children, size_t components) {
    children_.reserve(children);
    components_.reserve(components);
  }

  size_t ComponentCount() const { return components_.size(); }
  Component& ComponentAt(size_t index) const { return *components_.at(index); }

  // Visits this object and its descendants depth-first, parents before children. The visitor
  // must not add or remove children of the objects it is given.
  template <class F>
  void ForEachInTree(F&& visit, bool includeInactive = true);

  // The component as a T, or none: what dynamic_cast answers, without its cost at each call.
  template <class T>
  static T* As(Component& component);

 private:
  friend class Engine;
  SceneObject(std::string name, SceneObject* parent);
  std::vector<std::unique_ptr<SceneObject>>& Siblings() const;
  template <class T>
  T* FindComponent() const;
  void ComponentsChanged() {
    lookupCount_ = 0;
    moreLookups_.clear();
  }
  void Remember(const std::type_info& type, void* found) const;

  // GetComponent's answers by type, so the many lookups of a frame skip the casts; forgotten
  // whenever the components change and not used while the object is torn down. The first few
  // sit in the object itself: a lookup touches no other memory and a new object allocates none.
  struct Lookup {
    const std::type_info* type;
    void* found;
  };
  static constexpr size_t kInlineLookups = 8;
  mutable std::array<Lookup, kInlineLookups> lookups_{};
  mutable size_t lookupCount_ = 0;
  mutable std::vector<Lookup> moreLookups_;
  bool tearingDown_ = false;
  std::string name_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool survives_ = false;
  SceneObject* parent_ = nullptr;
  Transform transform_{*this};
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T, class... A>
T& SceneObject::AddComponent(A&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  SceneObject* previous = detail::constructingOwner;
  detail::constructingOwner = this;
  std::unique_ptr<T> component;
  try {
    component = std::make_unique<T>(std::forward<A>(args)...);
  } catch (...) {
    detail::constructingOwner = previous;
    throw;
  }
  detail::constructingOwner = previous;
  T& result = *component;
  components_.push_back(std::move(component));
  ComponentsChanged();
  detail::ComponentAdded(result);
  return result;
}

template <class T>
T* SceneObject::GetComponent() const {
  if (tearingDown_) return FindComponent<T>();
  for (size_t i = 0; i < lookupCount_; ++i) {
    if (lookups_[i].type == &typeid(T)) return static_cast<T*>(lookups_[i].found);
  }
  for (const Lookup& lookup : moreLookups_) {
    if (lookup.type == &typeid(T)) return static_cast<T*>(lookup.found);
  }
  T* found = FindComponent<T>();
  Remember(typeid(T), found);
  return found;
}

template <class T>
T* SceneObject::As(Component& component) {
  // A behaviour type skips the plain components (every UI object's rectangle) uncast.
  if constexpr (std::is_base_of_v<Behaviour, T>) {
    if (!component.AsBehaviour()) return nullptr;
  }
  // A component of exactly the type asked for (the common case) needs no look-up.
  if (&typeid(component) == &typeid(T)) return static_cast<T*>(&component);
  // Whether a component is a T, and where its T part lies, depends on its type alone: the cast
  // is made once per type and its answer kept.
  struct Known {
    bool isT;
    std::ptrdiff_t offset;  // of the T part from the component part
  };
  thread_local std::unordered_map<const std::type_info*, Known> known;
  // The answers last used sit in a few slots picked by the type's address, so most calls take
  // neither the map's hash nor its division.
  struct Recent {
    const std::type_info* type = nullptr;
    Known known;
  };
  thread_local std::array<Recent, 8> recent;
  char* const at = reinterpret_cast<char*>(&component);
  const std::type_info* type = &typeid(component);
  Recent& slot = recent[(reinterpret_cast<std::uintptr_t>(type) >> 4) % recent.size()];
  if (slot.type != type) {
    auto it = known.find(type);
    if (it == known.end()) {
      T* cast = dynamic_cast<T*>(&component);
      it =
          known.emplace(type, Known{cast != nullptr, cast ? reinterpret_cast<char*>(cast) - at : 0})
              .first;
    }
    slot = Recent{type, it->second};
  }
  return slot.known.isT ? reinterpret_cast<T*>(at + slot.known.offset) : nullptr;
}

template <class T>
T* SceneObject::FindComponent() const {
  for (auto& c : components_) {
    if (T* t = As<T>(*c)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
  std::vector<T*> found;
  for (auto& c : components_) {
    if (T* t = As<T>(*c)) found.push_back(t);
  }
  return found;
}

template <class F>
void SceneObject::ForEachInTree(F&& visit, bool includeInactive) {
  if (!includeInactive && !activeInHierarchy_) return;
  visit(*this);
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->ForEachInTree(visit, includeInactive);
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (auto& child : children_) {
    if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  const_cast<SceneObject*>(this)->ForEachInTree(
      [&](SceneObject& o) {
        for (auto& c : o.components_) {
          if (T* t = As<T>(*c)) found.push_back(t);
        }
      },
      includeInactive);
  return found;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
  for (const SceneObject* o = this; o; o = o->parent_) {
    if (T* t = o->GetComponent<T>()) return t;
  }
  return nullptr;
}

}  // namespace engine

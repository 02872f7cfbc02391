// Ref<T> is a weak handle to an engine object: it tests as none once the engine destroyed its
// target, so code may keep it across frames where a raw pointer would dangle. Reaching through a
// dead Ref throws MissingObjectError, which every callback boundary catches and logs.
// Main thread only; a Ref owns nothing but a share of the target's life token.
#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <type_traits>

#include "engine/Object.h"

namespace engine {

class MissingObjectError : public std::runtime_error {
 public:
  MissingObjectError()
      : std::runtime_error("The object of this reference has been destroyed or was never set.") {}
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : life_(target ? target->LifeToken() : nullptr), ptr_(target) {}
  Ref(T& target) : life_(target.LifeToken()), ptr_(&target) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
      : life_(other.Get() ? other.Get()->LifeToken() : nullptr), ptr_(other.Get()) {}

  // The target, or nullptr once it is destroyed.
  T* Get() const { return life_ && life_->alive ? ptr_ : nullptr; }
  bool IsAlive() const { return Get() != nullptr; }
  explicit operator bool() const { return IsAlive(); }

  T* operator->() const { return &Checked(); }
  T& operator*() const { return Checked(); }

  void Reset() {
    life_.reset();
    ptr_ = nullptr;
  }

  // Same target (two dead refs to different targets still differ).
  template <class U>
  bool operator==(const Ref<U>& other) const {
    return life_ == other.life_;
  }
  bool operator==(const T* other) const { return Get() == other; }
  bool operator==(std::nullptr_t) const { return !IsAlive(); }

 private:
  template <class U>
  friend class Ref;

  T& Checked() const {
    T* p = Get();
    if (!p) throw MissingObjectError();
    return *p;
  }

  std::shared_ptr<detail::Life> life_;
  T* ptr_ = nullptr;
};

// A Ref to the same target as a U, when the target is a T; none otherwise.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& from) {
  return Ref<T>(dynamic_cast<T*>(from.Get()));
}

}  // namespace engine

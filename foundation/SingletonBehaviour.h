// SingletonBehaviour<T> is the base of the game's managers: it gives each manager class T one
// statically reachable registered instance and removes the component of a later duplicate. The
// registration is never cleared; a destroyed manager reads as none, and the next manager of the
// type created after that registers itself. Main thread only; the engine owns the behaviours,
// the registration keeps a weak handle.
#pragma once

#include "engine/Engine.h"
#include "engine/Ref.h"

namespace Tarvo::TarvoLibs::Utils {

template <class T>
class SingletonBehaviour : public engine::Behaviour {
 public:
  // The registered manager of type T, or none.
  static T* instance() { return instance_.Get(); }

 protected:
  static void SetInstance(T* value) { instance_ = engine::Ref<T>(value); }

  // The creation step. A subclass with a creation step of its own calls this first; it goes on
  // after it also on a duplicate, whose component the engine removes at the end of the frame.
  void Awake() override {
    T* self = static_cast<T*>(this);
    if (instance() && instance() != self) {
      engine::Destroy(*this);
      return;
    }
    SetInstance(self);
  }

 private:
  static inline engine::Ref<T> instance_;
};

}  // namespace Tarvo::TarvoLibs::Utils

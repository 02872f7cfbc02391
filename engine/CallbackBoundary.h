// The callback boundary: every call from the engine into game code goes through CallGuarded,
// which logs an exception as "<what> failed: <message>" and swallows it, so one failing behaviour
// never ends the process. While such a call runs, InCallback() is true: engine operations asked
// for from inside (destroy, scene load, quit) then wait for the end of the frame.
// Main thread only.
#pragma once

#include <string>
#include <utility>

#include "engine/Log.h"

namespace engine {

namespace detail {
inline int callbackDepth = 0;
}  // namespace detail

inline bool InCallback() { return detail::callbackDepth > 0; }

// Marks the current scope as game code (routine steps use it directly).
class CallbackScope {
 public:
  CallbackScope() { ++detail::callbackDepth; }
  ~CallbackScope() { --detail::callbackDepth; }
  CallbackScope(const CallbackScope&) = delete;
  CallbackScope& operator=(const CallbackScope&) = delete;
};

// `describe` is called only on failure and gives the text that names the call.
template <class F, class D>
void CallGuarded(F&& call, D&& describe) noexcept {
  CallbackScope scope;
  try {
    std::forward<F>(call)();
  } catch (...) {
    std::string what = DescribeCurrentException();
    try {
      Log::Error(describe() + " failed: " + what);
    } catch (...) {
    }
  }
}

}  // namespace engine

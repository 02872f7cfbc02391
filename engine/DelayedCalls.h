// DelayedCalls holds the behaviours' delayed calls by operation name (Behaviour::Invoke): each
// runs once its scaled-time delay is over, in the routine phase of a later frame, unless its
// behaviour was destroyed or the call cancelled. Each call is a callback boundary.
// Main thread only; owned by the Engine.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Ref.h"

namespace engine {

class Behaviour;
class FrameClock;

class DelayedCalls {
 public:
  explicit DelayedCalls(const FrameClock& clock) : clock_(clock) {}

  void Schedule(Behaviour& owner, std::string method, std::function<void()> call, double seconds);
  // Cancels the owner's calls of `method`, or all of them when none is given.
  void Cancel(const Behaviour& owner, std::optional<std::string_view> method);
  bool IsPending(const Behaviour& owner, std::string_view method) const;

  void Run();
  size_t Pending() const;

 private:
  struct Call {
    Ref<Behaviour> owner;
    std::string method;
    std::function<void()> call;
    double due;
    int64_t frame;
  };
  const FrameClock& clock_;
  std::vector<Call> calls_;
};

}  // namespace engine

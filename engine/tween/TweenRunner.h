// TweenRunner moves every tween of one engine in the engine's tween phase: scaled tweens by the
// frame's scaled time, real-time ones by its real time. It kills a tween whose target object has
// been destroyed (silently) and one whose value cannot be applied (logged); each callback is a
// callback boundary. Until-idle waits for its tweens of finite loops, not for endless ones.
// Main thread only; the engine owns it (Engine::Extension), it owns the tweens.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/FrameSystem.h"
#include "engine/tween/Tween.h"

namespace engine {

class Engine;

class TweenRunner : public FrameSystem {
 public:
  explicit TweenRunner(Engine& engine);
  ~TweenRunner() override;
  TweenRunner(const TweenRunner&) = delete;
  TweenRunner& operator=(const TweenRunner&) = delete;

  // The running engine's runner.
  static TweenRunner& Current();

  Tween Add(std::shared_ptr<detail::TweenState> state);
  // Kills the active tweens that `match` picks (see Tween::Kill); gives how many.
  int Kill(const std::function<bool(const detail::TweenState&)>& match, bool complete);
  bool Any(const std::function<bool(const detail::TweenState&)>& match) const;

  // Ends one tween: with `complete` and finite loops at its end state, calling OnComplete.
  static void Finish(detail::TweenState& state, bool complete);

  void Step() override;
  size_t PendingWork() const override;

 private:
  void Advance(detail::TweenState& state, double seconds);

  Engine& engine_;
  std::vector<std::shared_ptr<detail::TweenState>> tweens_;
};

}  // namespace engine

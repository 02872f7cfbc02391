/*
 * Turns each frame's real duration into scaled time, and counts the fixed steps needed to catch up
 * with it.
 */
#include "engine/FrameClock.h"

#include <algorithm>

namespace engine {

void FrameClock::BeginFrame(double realSeconds) {
  realSeconds = std::max(realSeconds, 0.0);
  ++frameCount_;
  unscaledDeltaTime_ = realSeconds;
  unscaledTime_ += realSeconds;
  deltaTime_ = std::min(realSeconds, maximumDeltaTime_) * timeScale_;
  time_ += deltaTime_;
  fixedSteps_ = 0;
  // On a fresh clock, a one-second frame is capped to 1/3 and covers 16 steps of 0.02 (0.32).
  while (fixedTime_ + fixedDeltaTime_ <= time_ + kEpsilon) {
    fixedTime_ += fixedDeltaTime_;
    ++fixedSteps_;
  }
}

void FrameClock::SetFixedDeltaTime(double seconds) {
  if (seconds > 0) fixedDeltaTime_ = seconds;
}

void FrameClock::SetTimeScale(double scale) { timeScale_ = std::max(scale, 0.0); }

}  // namespace engine

// FrameClock keeps the engine's frame time: frame count, scaled and real time since start, the
// deltas of the current frame, the fixed step and how many fixed steps this frame covers, the time
// scale and the target frame rate. The engine advances it once a frame with the frame's real
// duration, which the window measures and the headless driver takes from its virtual clock.
// Main thread only; owned by the Engine (read it through engine::Time).
#pragma once

#include <cstdint>

namespace engine {

class FrameClock {
 public:
  // Starts a frame that lasted `realSeconds` (negative counts as 0).
  void BeginFrame(double realSeconds);

  int64_t FrameCount() const { return frameCount_; }
  double Time() const { return time_; }
  double UnscaledTime() const { return unscaledTime_; }
  double DeltaTime() const { return deltaTime_; }
  double UnscaledDeltaTime() const { return unscaledDeltaTime_; }
  double FixedDeltaTime() const { return fixedDeltaTime_; }
  void SetFixedDeltaTime(double seconds);
  int FixedStepsThisFrame() const { return fixedSteps_; }

  double TimeScale() const { return timeScale_; }
  // Negative values count as 0.
  void SetTimeScale(double scale);
  // Frames a second the game asks for; -1 (the default) leaves it to the platform.
  int TargetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  // The longest scaled delta one frame may have, so one long pause does not jump the game.
  double MaximumDeltaTime() const { return maximumDeltaTime_; }

  // Time comparisons allow for the rounding of summed frame durations.
  static constexpr double kEpsilon = 1e-9;

 private:
  int64_t frameCount_ = 0;
  double time_ = 0, unscaledTime_ = 0;
  double deltaTime_ = 0, unscaledDeltaTime_ = 0;
  double fixedDeltaTime_ = 0.02, fixedTime_ = 0;
  int fixedSteps_ = 0;
  double timeScale_ = 1;
  int targetFrameRate_ = -1;
  double maximumDeltaTime_ = 1.0 / 3.0;
};

}  // namespace engine

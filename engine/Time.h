// Time reads the frame time of the running engine (see FrameClock): what the game's behaviours
// and routines call "delta time", "time since start", "unscaled" time and the time scale.
// Main thread only; holds no state of its own.
#pragma once

#include <cstdint>

namespace engine {

class Time {
 public:
  static double DeltaTime();
  static double UnscaledDeltaTime();
  static double FixedDeltaTime();
  // Scaled seconds since the engine started.
  static double TimeSinceStart();
  // Real seconds since the engine started (virtual in the headless driver).
  static double RealTimeSinceStart();
  static int64_t FrameCount();
  static double TimeScale();
  static void SetTimeScale(double scale);
  static int TargetFrameRate();
  static void SetTargetFrameRate(int fps);
};

}  // namespace engine

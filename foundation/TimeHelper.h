// TimeHelper hands out the frame-time providers the routine factories use: each a function that
// gives a frame time in seconds, made on first use and shared for the rest of the run. Main
// thread only (the functions read the running engine's clock).
#pragma once

#include <functional>

namespace Tarvo::TarvoLibs::Utils {

class TimeHelper {
 public:
  using DeltaFunction = std::function<float()>;

  // The scaled duration of the current frame.
  static const DeltaFunction& DeltaTimeFunc();
  // The real duration of the current frame.
  static const DeltaFunction& UnscaledDeltaTimeFunc();
  // The fixed physics step.
  static const DeltaFunction& FixedDeltaTimeFunc();
};

}  // namespace Tarvo::TarvoLibs::Utils

/*
 * Wraps three engine clock readings as function objects. Each lambda reads the clock when called,
 * not when built, so a kept reference gives the current value in every frame.
 */
#include "foundation/TimeHelper.h"

#include "engine/Time.h"

namespace Tarvo::TarvoLibs::Utils {

const TimeHelper::DeltaFunction& TimeHelper::DeltaTimeFunc() {
  static const DeltaFunction f = [] { return static_cast<float>(engine::Time::DeltaTime()); };
  return f;
}

const TimeHelper::DeltaFunction& TimeHelper::UnscaledDeltaTimeFunc() {
  static const DeltaFunction f = [] {
    return static_cast<float>(engine::Time::UnscaledDeltaTime());
  };
  return f;
}

const TimeHelper::DeltaFunction& TimeHelper::FixedDeltaTimeFunc() {
  static const DeltaFunction f = [] { return static_cast<float>(engine::Time::FixedDeltaTime()); };
  return f;
}

}  // namespace Tarvo::TarvoLibs::Utils

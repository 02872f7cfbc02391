// SdkHost gives the stand-in SDKs their asynchronous answers: an action runs on the main thread
// after some seconds of real time, in the routine phase of a later frame (never inside the call
// that asked), on a hidden object "SdkHost" that survives scene changes. Waiting answers count as
// the engine's pending work, so the headless driver's until-idle waits for them; they end with
// the engine. Main thread only; the host object belongs to the engine.
#pragma once

#include <functional>

#include "engine/Behaviour.h"

namespace platform {

class SdkHost : public engine::Behaviour {
 public:
  static void After(double realSeconds, std::function<void()> action);

 private:
  static SdkHost& Get();
  engine::Routine Answer(double realSeconds, std::function<void()> action);
};

}  // namespace platform

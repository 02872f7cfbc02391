// AOTEnforcer is a behaviour whose creation step does nothing; scenes may carry it and nothing in
// code refers to it. Main thread only; owned by its scene object.
#pragma once

#include "engine/Behaviour.h"

namespace Tarvo::TarvoLibs::Utils {

class AOTEnforcer : public engine::Behaviour {
 protected:
  void Awake() override {}
};

}  // namespace Tarvo::TarvoLibs::Utils

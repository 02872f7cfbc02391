// MyAdManagerTemp is a test stub of the consent flow: when it starts it runs the consent step
// with an ad start-up that does nothing. Nothing in the game refers to it; placed in a scene it
// would take the consent step over. A behaviour; main thread only.
#pragma once

#include "engine/Behaviour.h"

namespace VadavAzavov::TarvoGDPR::Test {

class MyAdManagerTemp : public engine::Behaviour {
 protected:
  void Start() override;
};

}  // namespace VadavAzavov::TarvoGDPR::Test

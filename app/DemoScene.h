// DemoScene is the engine's small demonstration content, shown in the main scene until the game's
// own screens exist: a title, a tap counter with its button, and a status line that a routine
// fills after a second. Main thread only; the engine owns the objects it builds.
#pragma once

#include "engine/Behaviour.h"

namespace engine {
class Label;
}

namespace app {

class DemoScene : public engine::Behaviour {
 public:
  // Builds the content under a new root object "Demo".
  static void Build();

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Routine ShowReady();

  engine::Label* counter_ = nullptr;
  engine::Label* status_ = nullptr;
  int taps_ = 0;
};

}  // namespace app

// MainScene is the scene the program starts on, built in code until scenes are loaded from their
// documents: the data manager, whose object survives scene changes, and the demonstration
// content. Main thread only; the engine owns the objects it builds.
#pragma once

#include "engine/SceneManager.h"

namespace app {

class MainScene {
 public:
  static constexpr const char* kName = "Main";
  static void Register(engine::SceneManager& scenes);
};

}  // namespace app

// WindowModule loads the window module that is built beside the program (vantora-window.so), the
// first time the program opens a window; a headless run never loads it or its libraries. Main
// thread only; the module stays loaded until the process ends.
#pragma once

#include <string>

#include "engine/present/WindowEntry.h"

namespace app {

class WindowModule {
 public:
  // The module's entries, or none with `error` set to why it cannot be loaded.
  static const engine::WindowEntry* Load(std::string& error);
};

}  // namespace app

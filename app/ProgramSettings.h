// ProgramSettings defines the settings of the program and the engine (data directory, resource
// root, seed, application facts, the save pass phrase, the headless wall clock) and those of the
// SDK stand-ins, with the program's prefix of their environment variables, and hands the
// resolved settings to the engine's options and the foundation. It also holds the product's
// names the engine is given: that prefix and the window's title, and sets how the program's
// heaps grow. Main thread, at start-up.
#pragma once

#include "engine/Engine.h"
#include "engine/Settings.h"

namespace app {

class ProgramSettings {
 public:
  // A setting "name" is read from the environment variable VANTORA_NAME.
  static constexpr const char* kEnvironmentPrefix = "VANTORA_";
  static constexpr const char* kWindowTitle = "Vantora";

  static void Define(engine::Settings& settings);
  // Before any protected text is read or written.
  static void ApplyToFoundation(const engine::Settings& settings);
  // `virtualTime`: the clocks follow the frames (headless, screenshots).
  static engine::EngineOptions EngineOptionsFrom(const engine::Settings& settings,
                                                 bool virtualTime);
  // At the program's first line, before any worker is made.
  static void SetHeapGrowth();
  // $XDG_DATA_HOME/vantora, else ~/.local/share/vantora.
  static std::string DefaultDataDir();
};

}  // namespace app

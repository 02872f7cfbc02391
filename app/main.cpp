// The game program: reads the flags and settings, starts the engine on the first scene and plays
// it headless through the text driver.
#include <chrono>
#include <fstream>
#include <iostream>
#include <thread>

#include "app/CommandLine.h"
#include "app/MainScene.h"
#include "app/ProgramSettings.h"
#include "async/MainThreadQueue.h"
#include "engine/Engine.h"
#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Settings.h"
#include "engine/WallClock.h"
#include "engine/present/HeadlessDriver.h"
#include "story/DataManagerNEW.h"

namespace {

// Lets the data manager's start-up and the saves it started finish before the process ends, so
// that ending a run never cuts a first start or a save short. Only their continuations run: the
// game takes no further frame.
void FinishDataWork() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (game::DataManagerNEW::WorkPending() && std::chrono::steady_clock::now() < deadline) {
    async::MainThreadQueue::Instance().Drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace

int main(int argc, char** argv) {
  engine::Settings& settings = engine::Settings::Global();
  app::ProgramSettings::Define(settings);
  app::CommandLine line;
  try {
    line = app::CommandLine::Parse(argc, argv);
  } catch (const app::CommandLine::Error& e) {
    std::cerr << "vantora: " << e.what() << "\nRun 'vantora --help' for the flags.\n";
    return 2;
  }
  if (line.help) {
    std::cout << app::CommandLine::Usage(settings);
    return 0;
  }
  for (auto& [name, value] : line.settings) settings.SetFlag(name, value);
  if (!line.headless) {
    std::cerr << "vantora: this build has no window; run it with --headless\n";
    return 2;
  }
  std::ifstream script;
  if (line.script) {
    script.open(*line.script);
    if (!script) {
      std::cerr << "vantora: cannot read the script " << *line.script << "\n";
      return 2;
    }
  }

  const std::string dataDir = settings.Get("data_dir");
  try {
    engine::FileSystem::Real().CreateDirs(dataDir);
  } catch (const engine::FileError& e) {
    std::cerr << "vantora: cannot create the data directory: " << e.what() << "\n";
    return 1;
  }
  settings.LoadFile(engine::FileSystem::Real(), dataDir + "/settings.json");
  if (!engine::Log::OpenFile(dataDir + "/vantora.log")) {
    engine::Log::Warning("The log file cannot be opened in " + dataDir);
  }
  app::ProgramSettings::ApplyToFoundation(settings);
  if (!settings.Get("seed").empty()) {
    engine::Random::Seed(static_cast<uint64_t>(settings.GetInt("seed")));
  }

  engine::Engine engine(app::ProgramSettings::EngineOptionsFrom(settings, line.headless));
  if (std::string start = settings.Get("wall_clock"); !start.empty()) {
    if (auto instant = engine::WallClock::Parse(start)) {
      engine.Wall().Set(instant->utc, instant->offset);
    } else {
      engine::Log::Error("Setting wall_clock is not a date and time: \"" + start + "\"");
    }
  }
  app::MainScene::Register(engine.Scenes());
  engine.Scenes().Load(size_t{0});

  engine::HeadlessDriver driver(engine, std::cout);
  int code = line.script ? driver.Run(script, true) : driver.Run(std::cin, false);
  FinishDataWork();
  engine.RequestQuit();
  return code;
}

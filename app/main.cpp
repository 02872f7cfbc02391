// The game program: reads the flags and settings, starts the engine on the first scene and plays
// it in the window, or headless through the text driver.
#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <optional>
#include <thread>

#include "app/CommandLine.h"
#include "app/DataDirectoryLock.h"
#include "app/GameComponents.h"
#include "app/ProgramSettings.h"
#include "app/WindowModule.h"
#include "async/MainThreadQueue.h"
#include "backend/sdk/game/BackgroundTasks.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Settings.h"
#include "engine/WallClock.h"
#include "engine/audio/AudioSystem.h"
#include "engine/document/Documents.h"
#include "engine/document/EngineComponents.h"
#include "engine/present/HeadlessDriver.h"
#include "engine/present/Window.h"
#include "engine/present/WindowEntry.h"
#include "engine/ui/UiSystem.h"
#include "foundation/FoundationComponents.h"
#include "platform/store/StoreSdk.h"
#include "story/data/DataManagerNEW.h"

namespace {

// Lets the data manager's start-up and the saves it started finish before the process ends, so
// ending a run does not cut a first start or a save short (for at most the setting's seconds: the
// player who quits is not kept waiting), and gives the backend exchanges under way a moment to
// end. Only their continuations run: the game takes no further frame.
void FinishPendingWork(const engine::Settings& settings) {
  game::DataManagerNEW::FlushSaves();
  const auto now = std::chrono::steady_clock::now;
  const double dataWait = std::min(std::max(0.0, settings.GetDouble("quit_save_wait", 2)), 600.0);
  const auto dataDeadline = now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                        std::chrono::duration<double>(dataWait));
  const auto backendDeadline = now() + std::chrono::seconds(2);
  while ((game::DataManagerNEW::WorkPending() && now() < dataDeadline) ||
         (game::BackgroundTasks::Pending() && now() < backendDeadline)) {
    async::MainThreadQueue::Instance().Drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace

int main(int argc, char** argv) {
  app::ProgramSettings::SetHeapGrowth();
  // The main scene's document takes longest to make ready: its reading starts first, under the
  // default resource root (another root set by the settings reads it again).
  engine::Documents::ReadAheadAtStart(engine::Resources::FindDefaultRoot(), "Scenes/Main");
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
  // Two processes on one folder would overwrite each other's progress.
  std::string lockError;
  bool lockBusy = false;
  std::optional<app::DataDirectoryLock> lock =
      app::DataDirectoryLock::Take(dataDir, lockError, lockBusy);
  if (lockBusy) {
    std::cerr << "vantora: " << lockError << "\n";
    return 1;
  }
  settings.LoadFile(engine::FileSystem::Real(), dataDir + "/settings.json");
  if (auto problems = settings.Problems(); !problems.empty()) {
    for (const std::string& problem : problems) std::cerr << "vantora: " << problem << "\n";
    return 2;
  }
  if (!engine::Log::OpenFile(dataDir + "/vantora.log")) {
    engine::Log::Warning("The log file cannot be opened in " + dataDir);
  }
  // Without a lock file (a folder it cannot write) the game plays on, as it did before.
  if (!lock) engine::Log::Warning("Playing without the data directory lock: " + lockError);
  app::ProgramSettings::ApplyToFoundation(settings);
  try {
    if (int stale = app::DataDirectoryLock::RemoveStaleTemporaryFiles(engine::FileSystem::Real(),
                                                                      dataDir)) {
      engine::Log::Info("Removed " + std::to_string(stale) + " temporary files of an earlier run");
    }
  } catch (const engine::FileError& e) {
    engine::Log::Error(std::string("The data directory cannot be listed: ") + e.what());
  }
  if (!settings.Get("seed").empty()) {
    engine::Random::Seed(static_cast<uint64_t>(settings.GetInt("seed")));
  }

  // The window's libraries load only for a window; headless needs none of them.
  const engine::WindowEntry* window = nullptr;
  if (!line.headless) {
    std::string error;
    window = app::WindowModule::Load(error);
    if (!window) {
      engine::Log::Error("No window: " + error);
      return 1;
    }
  }
  // A screenshot takes frames of a fixed length, so the virtual clocks make it reproducible.
  bool virtualTime = line.headless || line.screenshot.has_value();
  engine::EngineOptions options = app::ProgramSettings::EngineOptionsFrom(settings, virtualTime);
  if (!line.headless && !line.screenshot) options.facts.urlOpener = window->openUrl;
  // In the window the player confirms a purchase; headless, the store answers from its setting.
  platform::store::StoreSdk::AskPlayer(!line.headless);
  engine::Engine engine(std::move(options));
  // The main scene's document, the content (and the cipher of the saves) and the headers of the
  // sprites and sounds are made ready on workers from here on, while the rest is set up and the
  // splash plays; the document is prepared there too once every component type is registered.
  engine::Documents::Current().ReadAhead("Scenes/Main");
  game::DataManagerNEW::ReadAhead();
  engine::UiSystem::Current().ReadSpritesAhead();
  engine::AudioSystem::Current().ReadClipsAhead();
  if (std::string start = settings.Get("wall_clock"); !start.empty()) {
    if (auto instant = engine::WallClock::Parse(start)) {
      engine.Wall().Set(instant->utc, instant->offset);
    } else {
      engine::Log::Error("Setting wall_clock is not a date and time: \"" + start + "\"");
    }
  }
  engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
  engine::EngineComponents::Register(registry);
  Tarvo::TarvoLibs::Utils::FoundationComponents::Register(registry);
  game::GameComponents::Register(registry);
  engine::Documents::Current().TypesRegistered();
  // The splash first: it loads the main scene, build index 1.
  engine::Documents::RegisterScene(engine.Scenes(), "Splash");
  engine::Documents::RegisterScene(engine.Scenes(), "Main");
  engine.Scenes().Load(size_t{0});

  if (!line.headless) {
    engine::WindowOptions options;
    options.title = app::ProgramSettings::kWindowTitle;
    options.screenshot = line.screenshot.value_or("");
    options.screenshotAfter = line.after;
    int code = window->run(engine, options);
    FinishPendingWork(settings);
    engine.RequestQuit();
    return code;
  }
  engine::HeadlessDriver driver(engine, std::cout);
  int code = line.script ? driver.Run(script, true) : driver.Run(std::cin, false);
  FinishPendingWork(settings);
  engine.RequestQuit();
  return code;
}

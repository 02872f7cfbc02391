// The headless-engine fixture: a fresh engine per test on virtual time, its files in memory
// (preferences in "data", resources under "res"), the engine's log caught; and a behaviour that
// records its lifecycle steps. Test thread only (the engine's main thread). The fixture owns its
// engine and files; the recorded steps belong to the process and are emptied for each test.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/FaultInjectingFileSystem.h"
#include "engine/Log.h"
#include "engine/document/EngineComponents.h"
#include "tests/support/LogCatcher.h"

namespace testsupport {

// Every step of every Recorder, as "name:Step", in call order.
inline std::vector<std::string>& Steps() {
  static std::vector<std::string> steps;
  return steps;
}

class Recorder : public engine::Behaviour {
 public:
  explicit Recorder(std::string name = "") : name_(std::move(name)) {}
  std::function<void()> onAwake, onStart, onUpdate, onLateUpdate, onDestroy;

 protected:
  void Awake() override { Note("Awake", onAwake); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start", onStart); }
  void Update() override { Note("Update", onUpdate); }
  void LateUpdate() override { Note("LateUpdate", onLateUpdate); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy", onDestroy); }
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
  void OnApplicationQuit() override { Note("Quit"); }

 private:
  void Note(const char* step, const std::function<void()>& then = nullptr) {
    Steps().push_back(name_ + ":" + step);
    if (then) then();
  }
  std::string name_;
};

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() { Steps().clear(); }
  // Puts a resource file ("Scenes/Demo.json") where the engine finds it.
  void Put(const std::string& path, const std::string& text) {
    std::string file = "res/" + path;
    files_.CreateDirs(engine::FileSystem::ParentOf(file));
    files_.WriteFileAtomically(file, text);
  }
  // One frame of 1/60 s.
  void Frame(int count = 1) {
    for (int i = 0; i < count; ++i) engine_.Frame(1.0 / 60);
  }
  std::vector<std::string> TakeSteps() { return std::exchange(Steps(), {}); }

  LogCatcher log_;
  // The engine keeps its preferences in "data" here.
  engine::FaultInjectingFileSystem files_;
  engine::Engine engine_{MakeOptions()};

 private:
  engine::EngineOptions MakeOptions() {
    files_.CreateDirs("data");
    files_.CreateDirs("res");
    engine::EngineComponents::Register(engine::ComponentRegistry::Global());
    engine::EngineOptions options;
    options.virtualTime = true;
    options.files = &files_;
    options.dataDir = "data";
    options.resourceRoot = "res";
    return options;
  }
};

using Strings = std::vector<std::string>;

}  // namespace testsupport

// Helpers for the engine tests: a behaviour that records its lifecycle steps, a log catcher and a
// fixture with a fresh headless engine per test, its resources in memory under "res".
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/FaultInjectingFileSystem.h"
#include "engine/Log.h"
#include "engine/document/EngineComponents.h"

namespace enginetest {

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

// Collects the log lines written while it lives (and keeps stderr quiet).
class LogCatcher {
 public:
  LogCatcher() {
    engine::Log::SetStderr(false);
    id_ = engine::Log::AddListener(
        [this](engine::LogLevel, const std::string& line) { lines_.push_back(line); });
  }
  ~LogCatcher() {
    engine::Log::RemoveListener(id_);
    engine::Log::SetStderr(true);
  }
  const std::vector<std::string>& Lines() const { return lines_; }
  bool Has(const std::string& part) const {
    for (auto& l : lines_) {
      if (l.find(part) != std::string::npos) return true;
    }
    return false;
  }

 private:
  uint64_t id_;
  std::vector<std::string> lines_;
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

}  // namespace enginetest

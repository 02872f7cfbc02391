// A fixture for the game's start-up services over the SDK stand-ins: a fresh headless engine on a
// data directory of its own on disk (kept for a second launch within the test), objects built
// from the game's registered behaviours, frames and virtual time, and the log's lines. The
// process state of the stand-ins and the start-up services is reset around each test. Test
// thread only (the engine's main thread); the fixture owns its engine and its data directory.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "async/MainThreadQueue.h"
#include "backend/sdk/game/BackgroundTasks.h"
#include "backend/sdk/game/TarvoApiClientController.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "json/Defaults.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "platform/attribution/AttributionSdk.h"
#include "platform/social/SocialSdk.h"
#include "services/remoteconfig/FirebaseRemoteConfigController.h"
#include "tests/support/LogCatcher.h"
#include "tests/support/TempDir.h"

namespace gametest {

class StandInEngineTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60;

  StandInEngineTest() {
    ResetProcessState();
    async::MainThreadQueue::Instance().BindToCurrentThread();
  }
  ~StandInEngineTest() override {
    EndEngine();
    ResetProcessState();
  }

  static void ResetProcessState() {
    platform::attribution::AttributionSdk::Reset();
    platform::social::SocialSdk::Reset();
    game::TarvoApiClientController::TarvoApiAuthenticated = nullptr;
    game::FirebaseRemoteConfigController::IsInitialized = false;
    game::FirebaseRemoteConfigController::Initialized.Clear();
    json::Defaults::Clear();
  }

  // The engine of the current launch, made on first use.
  engine::Engine& Engine() {
    if (!engine_) {
      engine::EngineOptions options;
      options.dataDir = dir_.string();
      options.virtualTime = true;
      options.facts.dataPath = options.dataDir;
      engine_ = std::make_unique<engine::Engine>(std::move(options));
    }
    return *engine_;
  }

  // Quits the current launch; the next use of Engine() is a later launch on the same data, as
  // in a new process: the stand-ins and the callbacks the launch left behind are gone.
  void EndEngine() {
    if (!engine_) return;
    // The backend operations under way end first, as the program lets them.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (game::BackgroundTasks::Pending() && std::chrono::steady_clock::now() < deadline) {
      async::MainThreadQueue::Instance().Drain();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    engine_->RequestQuit();
    engine_.reset();
    platform::attribution::AttributionSdk::Reset();
    platform::social::SocialSdk::Reset();
    game::TarvoApiClientController::TarvoApiAuthenticated = nullptr;
    game::FirebaseRemoteConfigController::Initialized.Clear();
    // What the launch left on the main-thread queue ends here, not in the next launch.
    for (int i = 0; i < 10 && async::MainThreadQueue::Instance().Drain() > 0; ++i) {
    }
  }

  // A new object carrying a new T, woken once the object exists.
  template <class T>
  T& Add(const std::string& name) {
    Engine();
    engine::Engine::BuildScope scope;
    return engine::SceneObject::Create(name).AddComponent<T>();
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) Engine().Frame(kFrame);
  }
  void Advance(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }

  // Runs frames, letting real time pass for the workers, until `done` holds; false when it does
  // not within `limit` of real time.
  bool FramesUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  // The names of the analytics events recorded so far.
  std::vector<std::string> AnalyticsNames() {
    std::vector<std::string> names;
    for (const auto& event : platform::analytics::AnalyticsSdk::Events())
      names.emplace_back(event.at("name").as_string());
    return names;
  }

  testsupport::TempDir folder_{"vantora-standin", testsupport::TempDir::Scope::kTest};
  std::filesystem::path dir_{folder_.Path()};
  testsupport::LogCatcher log_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace gametest

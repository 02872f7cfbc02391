// The stand-in backend for the SDK's flow tests: one server for the whole test program (the
// identity-server client is made once per process, on its first use), every host setting of the
// SDK pointed at it, and a fixture that gives each test a fresh store, a fresh data directory
// with the SDK initialised over it, and the test thread as the main thread.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "async/MainThreadQueue.h"
#include "backend/sdk/ApiUtil.h"
#include "backend/sdk/Authentication.h"
#include "backend/sdk/IDefaults.h"
#include "backend/sdk/Keycloak.h"
#include "json/Defaults.h"
#include "tests/backend/sdk/SdkTestSupport.h"
#include "tests/support/TempDir.h"
#include "tools/devserver/DevServer.h"

namespace sdktest {

inline constexpr const char* kGameId = "6a7b8c9d-0e1f-4a2b-8c3d-4e5f6a7b8c9d";

// Started on first use; stopped when the test program ends (DevServerEnvironment.cpp).
devserver::DevServer& Server();

// The server with the built-in data only, no faults, the usual token lifetimes and no exchanges.
inline devserver::DevServer& FreshServer() {
  devserver::DevServer& server = Server();
  server.ClearFaults();
  server.SetTokenLifetimes(std::chrono::seconds(300), std::chrono::seconds(1800));
  server.Modify([&server](devserver::Store& store) {
    store = devserver::Store();
    store.Seed(server.Origin());
  });
  server.ClearExchanges();
  return server;
}

class DevServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    async::MainThreadQueue::Instance().BindToCurrentThread();
    FreshServer();
    logger_ = std::make_shared<RecordingLogger>();
    Tarvo::TarvoApiClient::ApiUtil::Init(kGameId, dir_.Path(), logger_);
    auth().SetClock(clock_);
  }
  void TearDown() override {
    auth().SetClock(async::Clock::Real());
    json::Defaults::Clear();
  }

  static Tarvo::TarvoApiClient::Authentication& auth() {
    return Tarvo::TarvoApiClient::Authentication::Instance();
  }
  // The operations of the exchanges so far, in order, without the activity records (which are
  // never awaited, so they come in any order).
  static std::vector<std::string> Operations() {
    std::vector<std::string> names;
    for (const auto& e : Server().Exchanges())
      if (!IsActivity(e)) names.push_back(e.operation);
    return names;
  }
  static bool IsActivity(const devserver::Exchange& e) {
    return e.operation.rfind("ActivityRestControllerApi.", 0) == 0;
  }
  // Waits until `count` activity records have been answered, whether stored or refused.
  static bool WaitForActivityExchanges(size_t count) {
    for (int i = 0; i < 10000; ++i) {
      const auto exchanges = Server().Exchanges();
      if (static_cast<size_t>(std::count_if(exchanges.begin(), exchanges.end(), IsActivity)) >=
          count)
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  static size_t CountOf(const std::string& operation) {
    const auto names = Operations();
    return static_cast<size_t>(std::count(names.begin(), names.end(), operation));
  }
  // The names of the activity records, once `count` have arrived (they are never awaited).
  static std::vector<std::string> Activities(size_t count) {
    EXPECT_TRUE(Server().WaitUntil(
        [count](const devserver::Store& s) { return s.activities.size() >= count; },
        std::chrono::seconds(10)));
    std::vector<std::string> names;
    Server().Inspect([&](const devserver::Store& s) {
      for (const auto& a : s.activities) names.push_back(a.name);
    });
    std::sort(names.begin(), names.end());
    return names;
  }

  testsupport::TempDir dir_{"sdk-test"};
  std::shared_ptr<RecordingLogger> logger_;
  async::ManualClock clock_;
};

}  // namespace sdktest

// The game's start-up objects of attribution and the backend (the dispatcher, the attribution
// controller, the bootstrap and the cross-promotion controller, in the main scene's order) on a
// headless engine, against the stand-in backend in-process: one server for the test program,
// given a fresh store and no faults for each test.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "backend/sdk/Authentication.h"
#include "backend/sdk/game/TarvoApiClientController.h"
#include "backend/sdk/game/TarvoCrossPromoController.h"
#include "foundation/ThreadDispatcher.h"
#include "services/analytics/AdjustController.h"
#include "tests/backend/sdk/DevServerEnvironment.h"
#include "tests/support/game/StandInEngineTest.h"

namespace gametest {

class BackendFlowTest : public StandInEngineTest {
 protected:
  BackendFlowTest() { sdktest::FreshServer(); }

  static devserver::DevServer& Server() { return sdktest::Server(); }

  // The start-up objects of a launch, created and started.
  void StartGame() {
    Add<Tarvo::TarvoLibs::Utils::ThreadDispatcher>("ThreadDispatcher");
    Add<game::AdjustController>("AdjustController");
    Add<game::TarvoApiClientController>("TarvoApiClientController");
    Add<game::TarvoCrossPromoController>("TarvoCrossPromoController");
    Frames(1);
  }
  // Runs the launch until the bootstrap has written whether the device is authenticated.
  bool UntilAuthenticationEnds() {
    return FramesUntil([this] { return !log_.With("Authenticated : ").empty(); });
  }

  // The operations served so far, without the activity records (nobody waits for those).
  static std::vector<std::string> Operations() {
    std::vector<std::string> names;
    for (const auto& e : Server().Exchanges())
      if (e.operation.rfind("ActivityRestControllerApi.", 0) != 0) names.push_back(e.operation);
    return names;
  }
  static size_t CountOf(const std::string& operation) {
    const auto names = Operations();
    return static_cast<size_t>(std::count(names.begin(), names.end(), operation));
  }
  static size_t Launches() { return CountOf("CrossPromotionRestControllerV2Api.Launch"); }

  template <class T>
  bool FramesUntilDone(const async::Task<T>& task) {
    return FramesUntil([&task] { return task.IsDone(); });
  }

  game::TarvoCrossPromoController& CrossPromo() {
    return *game::TarvoCrossPromoController::instance();
  }

  static devserver::Fault Answer(int status, std::string body) {
    devserver::Fault fault;
    fault.status = status;
    fault.body = std::move(body);
    return fault;
  }
};

}  // namespace gametest

// The level-progress service package: its traits and its names for the REST runtime. Its time-out
// is a duration. Constants only: any thread may read them.
#pragma once

#include <chrono>
#include <cstdint>

#include "backend/runtime/packages/PackageDefinition.h"

namespace Tarvo::BLevelApi::Client {

struct Package {
  static constexpr const char* kName = "Tarvo.BLevelApi";
  static constexpr const char* kHostSetting = "backend_level_host";
  static constexpr const char* kDefaultHost = "level.backend.vantora.invalid";
  static constexpr const char* kPathPart = "";
  static constexpr const char* kApiVersion = "1.4.0";
  static constexpr const char* kVersion = "1.0.0";
  using TimeoutType = backend::runtime::TimeSpan;
  static constexpr TimeoutType kDefaultTimeout = std::chrono::seconds(100);
};

}  // namespace Tarvo::BLevelApi::Client

VANTORA_REST_PACKAGE(Tarvo::BLevelApi, Tarvo::BLevelApi::Client::Package)

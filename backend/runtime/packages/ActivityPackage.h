// The activity service package: its traits and its names for the REST runtime. Its time-out is a
// count of whole milliseconds. Constants only: any thread may read them.
#pragma once

#include <chrono>
#include <cstdint>

#include "backend/runtime/packages/PackageDefinition.h"

namespace Tarvo::BActivityApi::Client {

struct Package {
  static constexpr const char* kName = "Tarvo.BActivityApi";
  static constexpr const char* kHostSetting = "backend_activity_host";
  static constexpr const char* kDefaultHost = "activity.backend.vantora.invalid";
  static constexpr const char* kPathPart = "/v1.0.8";
  static constexpr const char* kApiVersion = "1.0.8";
  static constexpr const char* kVersion = "1.0.0";
  using TimeoutType = int32_t;
  static constexpr TimeoutType kDefaultTimeout = 100000;
};

}  // namespace Tarvo::BActivityApi::Client

VANTORA_REST_PACKAGE(Tarvo::BActivityApi, Tarvo::BActivityApi::Client::Package)

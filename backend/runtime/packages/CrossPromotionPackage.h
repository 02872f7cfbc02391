// The cross-promotion service package: its traits and its names for the REST runtime. Its time-out
// is a duration. Constants only: any thread may read them.
#pragma once

#include <chrono>
#include <cstdint>

#include "backend/runtime/packages/PackageDefinition.h"

namespace Tarvo::BCrossPromotionApi::Client {

struct Package {
  static constexpr const char* kName = "Tarvo.BCrossPromotionApi";
  static constexpr const char* kHostSetting = "backend_crosspromotion_host";
  static constexpr const char* kDefaultHost = "crosspromotion.backend.vantora.invalid";
  static constexpr const char* kPathPart = "";
  static constexpr const char* kApiVersion = "1.2.2";
  static constexpr const char* kVersion = "1.0.0";
  using TimeoutType = backend::runtime::TimeSpan;
  static constexpr TimeoutType kDefaultTimeout = std::chrono::seconds(100);
};

}  // namespace Tarvo::BCrossPromotionApi::Client

VANTORA_REST_PACKAGE(Tarvo::BCrossPromotionApi, Tarvo::BCrossPromotionApi::Client::Package)

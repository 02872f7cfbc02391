// The tournament service package: its traits and its names for the REST runtime. Its time-out is a
// count of whole milliseconds. Constants only: any thread may read them.
#pragma once

#include <chrono>
#include <cstdint>

#include "backend/runtime/packages/PackageDefinition.h"

namespace Tarvo::BTournamentApi::Client {

struct Package {
  static constexpr const char* kName = "Tarvo.BTournamentApi";
  static constexpr const char* kHostSetting = "backend_tournament_host";
  static constexpr const char* kDefaultHost = "tournament.backend.vantora.invalid";
  static constexpr const char* kPathPart = "/v1.0.47";
  static constexpr const char* kApiVersion = "1.0.47";
  static constexpr const char* kVersion = "1.0.0";
  using TimeoutType = int32_t;
  static constexpr TimeoutType kDefaultTimeout = 100000;
};

}  // namespace Tarvo::BTournamentApi::Client

VANTORA_REST_PACKAGE(Tarvo::BTournamentApi, Tarvo::BTournamentApi::Client::Package)

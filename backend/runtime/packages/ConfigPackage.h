// The game-configuration service package: its traits and its names for the REST runtime. Its
// time-out is a duration. Constants only: any thread may read them.
#pragma once

#include <chrono>
#include <cstdint>

#include "backend/runtime/packages/PackageDefinition.h"

namespace Tarvo::BConfigApi::Client {

struct Package {
  static constexpr const char* kName = "Tarvo.BConfigApi";
  static constexpr const char* kHostSetting = "backend_config_host";
  static constexpr const char* kDefaultHost = "config.backend.vantora.invalid";
  static constexpr const char* kPathPart = "/v1.0.2";
  static constexpr const char* kApiVersion = "1.0.2";
  static constexpr const char* kVersion = "1.0.0";
  using TimeoutType = backend::runtime::TimeSpan;
  static constexpr TimeoutType kDefaultTimeout = std::chrono::seconds(100);
  // The second server entry: a local development server over plain HTTP.
  static constexpr const char* kDevServerSetting = "backend_config_dev_host";
  static constexpr const char* kDevServerDefault = "http://localhost:8080";
};

}  // namespace Tarvo::BConfigApi::Client

VANTORA_REST_PACKAGE(Tarvo::BConfigApi, Tarvo::BConfigApi::Client::Package)

// The user service package: its traits and its names for the REST runtime. Its time-out is a
// duration. Constants only: any thread may read them.
#pragma once

#include <chrono>
#include <cstdint>

#include "backend/runtime/packages/PackageDefinition.h"

namespace Tarvo::BUserApi::Client {

struct Package {
  static constexpr const char* kName = "Tarvo.BUserApi";
  static constexpr const char* kHostSetting = "backend_user_host";
  static constexpr const char* kDefaultHost = "user.backend.vantora.invalid";
  static constexpr const char* kPathPart = "";
  static constexpr const char* kApiVersion = "1.3.6";
  static constexpr const char* kVersion = "1.3.6";
  using TimeoutType = backend::runtime::TimeSpan;
  static constexpr TimeoutType kDefaultTimeout = std::chrono::seconds(100);
};

}  // namespace Tarvo::BUserApi::Client

VANTORA_REST_PACKAGE(Tarvo::BUserApi, Tarvo::BUserApi::Client::Package)

// What distinguishes the six service packages, and the helpers that read it. Each package has a
// traits type with: `kName` ("Tarvo.BUserApi"), `kHostSetting` and `kDefaultHost` (its origin
// setting), `kPathPart` of the base URL ("/v1.0.8" or ""), `kApiVersion`, `kVersion` (the package
// version), `TimeoutType` (a duration, or whole milliseconds as a 32-bit integer) with
// `kDefaultTimeout`, and optionally `kDevServerSetting`/`kDevServerDefault` for a second server
// entry. Everything of the runtime is a class template over that type. Stateless helpers.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <type_traits>

#include "backend/runtime/ServiceHosts.h"

namespace backend::runtime {

// The duration type of the packages whose time-out is not a count of milliseconds.
using TimeSpan = std::chrono::nanoseconds;

template <class Package>
struct PackageInfo {
  using TimeoutType = typename Package::TimeoutType;
  static constexpr bool kTimeoutInMilliseconds = std::is_integral_v<TimeoutType>;

  // The package's base URL: its origin setting followed by its path part.
  static std::string BaseUrl() {
    return ServiceHosts::Origin(Package::kHostSetting, Package::kDefaultHost) + Package::kPathPart;
  }

  // Whether a configured time-out applies: at least 1 millisecond, or a positive duration.
  static bool TimeoutApplies(TimeoutType timeout) {
    if constexpr (kTimeoutInMilliseconds) {
      return timeout >= 1;
    } else {
      return timeout > TimeoutType::zero();
    }
  }

  static std::chrono::nanoseconds TimeoutDelay(TimeoutType timeout) {
    if constexpr (kTimeoutInMilliseconds) {
      return std::chrono::milliseconds(timeout);
    } else {
      return std::chrono::duration_cast<std::chrono::nanoseconds>(timeout);
    }
  }
};

}  // namespace backend::runtime

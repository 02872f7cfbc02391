// The package-wide default configuration, used wherever a caller has no configuration of its own.
// Created once per package on first use with the package defaults; `SetInstance` replaces it under
// the package's lock, and readers take no lock: the instance is published atomically with shared
// ownership, so a reader keeps the one it read. Any thread may read or replace it.
#pragma once

#include <optional>
#include <string>

#include "backend/runtime/Configuration.h"

namespace backend::runtime {

template <class Package>
class GlobalConfiguration : public Configuration<Package> {
 public:
  // As the four-argument constructor of Configuration; the base path defaults to a local address.
  GlobalConfiguration(const StringMap* defaultHeader, const StringMap* apiKey,
                      const StringMap* apiKeyPrefix,
                      const std::optional<std::string>& basePath = "http://localhost:3000/api");

  static ReadableConfigurationPtr<Package> Instance();
  // Stores `value` without testing it; none included.
  static void SetInstance(ReadableConfigurationPtr<Package> value);

 private:
  struct DefaultsTag {};
  explicit GlobalConfiguration(DefaultsTag);
  struct Store;
  static Store& State();
};

}  // namespace backend::runtime

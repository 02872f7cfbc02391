// The accessor interface of every endpoint class: the configuration it reads, its base path and
// its exception factory. Implemented by ApiEndpoint; the same threading as the endpoint: plain
// reads and writes, so writes must not race with calls.
#pragma once

#include <optional>
#include <string>

#include "backend/runtime/ExceptionFactory.h"
#include "backend/runtime/IReadableConfiguration.h"

namespace backend::services {

template <class Package>
class IApiAccessor {
 public:
  virtual ~IApiAccessor() = default;

  virtual runtime::ReadableConfigurationPtr<Package> Configuration() const = 0;
  virtual void SetConfiguration(runtime::ReadableConfigurationPtr<Package> value) = 0;
  // The configuration's base path.
  virtual std::optional<std::string> GetBasePath() const = 0;
  // None when no factory is set.
  virtual runtime::ExceptionFactory ExceptionFactory() const = 0;
  virtual void SetExceptionFactory(runtime::ExceptionFactory value) = 0;
};

}  // namespace backend::services

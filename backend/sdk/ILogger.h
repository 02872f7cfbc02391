// The logging interface of the backend SDK: information, warnings and errors, one text each. The
// SDK's facade, its authentication and its notification listener write through one; the game
// hands in its own. Implementations must accept calls from any thread.
#pragma once

#include <string>

namespace Tarvo::TarvoApiClient {

class ILogger {
 public:
  virtual ~ILogger() = default;
  virtual void Log(const std::string& message) = 0;
  virtual void LogWarning(const std::string& message) = 0;
  virtual void LogError(const std::string& message) = 0;
};

}  // namespace Tarvo::TarvoApiClient

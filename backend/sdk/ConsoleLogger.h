// The SDK's default logger: information and warnings ("WARNING: " first) as lines on standard
// output, errors ("ERROR: " first) as lines on standard error. Stateless; any thread may call it,
// and each line is written whole.
#pragma once

#include "backend/sdk/ILogger.h"

namespace Tarvo::TarvoApiClient {

class ConsoleLogger : public ILogger {
 public:
  void Log(const std::string& message) override;
  void LogWarning(const std::string& message) override;
  void LogError(const std::string& message) override;
};

}  // namespace Tarvo::TarvoApiClient

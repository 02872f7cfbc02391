// TarvoLogger is the logger the game hands to the backend SDK: it writes each of the SDK's
// messages unchanged as an information, warning or error line of the engine log. Stateless; any
// thread may call it, as the SDK does from its workers.
#pragma once

#include <string>

#include "backend/sdk/ILogger.h"

namespace game {

class TarvoLogger : public Tarvo::TarvoApiClient::ILogger {
 public:
  void Log(const std::string& message) override;
  void LogWarning(const std::string& message) override;
  void LogError(const std::string& message) override;
};

}  // namespace game

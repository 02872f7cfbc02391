// The SDK logger of the fuzz targets: it drops every line, so that a run's output is libFuzzer's
// own. Any thread; it holds nothing.
#pragma once

#include <string>

#include "backend/sdk/ILogger.h"

namespace fuzz {

class QuietLogger : public Tarvo::TarvoApiClient::ILogger {
 public:
  void Log(const std::string&) override {}
  void LogWarning(const std::string&) override {}
  void LogError(const std::string&) override {}
};

}  // namespace fuzz

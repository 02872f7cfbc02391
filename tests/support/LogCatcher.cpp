/*
 * While a LogCatcher lives, a log listener copies lines into its RecordedLines base and stderr
 * stays off.
 */
#include "tests/support/LogCatcher.h"

#include <string>

namespace testsupport {

LogCatcher::LogCatcher() {
  engine::Log::SetStderr(false);
  id_ = engine::Log::AddListener([this](engine::LogLevel, const std::string& line) { Add(line); });
}

LogCatcher::~LogCatcher() {
  // The listener holds `this`, so it must go before the object does.
  engine::Log::RemoveListener(id_);
  engine::Log::SetStderr(true);
}

}  // namespace testsupport

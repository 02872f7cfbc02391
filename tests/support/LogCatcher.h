// Catches the engine log's lines while it lives and keeps stderr quiet meanwhile (stderr is on
// again once it goes). Any thread may write to the log and any thread may read the lines; make
// and destroy the catcher on the test's thread. The catcher owns its copies of the lines.
#pragma once

#include <cstdint>

#include "engine/Log.h"
#include "tests/support/RecordedLines.h"

namespace testsupport {

class LogCatcher : public RecordedLines {
 public:
  LogCatcher();
  ~LogCatcher();

 private:
  uint64_t id_;
};

}  // namespace testsupport

// A failure the stand-in server is told to act out for one operation: wait before answering, and
// answer a chosen status (or cut the connection) instead of serving the request, for the next
// `times` calls or for every call. A plain value; the server keeps its own copy.
#pragma once

#include <chrono>
#include <string>

namespace devserver {

struct Fault {
  int status = 0;         // 0: after the delay, serve the request as usual
  std::string body = {};  // the answer's body for `status`; empty: a JSON error naming the fault
  std::chrono::milliseconds delay{0};
  bool drop = false;  // after the delay, cut the connection in the middle of the answer
  int times = -1;     // calls it applies to; -1: until the faults are cleared; 0: no fault
};

// How DropStreams ends the open notification streams: a complete end of the answer, or a
// connection cut in the middle of it.
enum class DropMode { kClose, kAbort };

}  // namespace devserver

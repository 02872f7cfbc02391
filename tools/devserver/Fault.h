// A failure the stand-in server is told to act out for one operation: wait before answering, and
// answer a chosen status (or cut the connection) instead of serving the request, for the next
// `times` calls or for every call; or such faults at random. Plain values; the server keeps its
// own copies.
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

// Faults at random, for play against an unreliable backend: each call that no injected fault
// takes fails with probability `rate`, evenly one of three ways: its connection cut, a 5xx answer,
// or a stall of up to `maxStall` before it is served. The draws follow `seed` in the order the
// calls come.
struct Chaos {
  double rate = 0;  // 0 to 1; 0: none
  unsigned seed = 0;
  std::chrono::milliseconds maxStall{3000};
};

// How DropStreams ends the open notification streams: a complete end of the answer, or a
// connection cut in the middle of it.
enum class DropMode { kClose, kAbort };

}  // namespace devserver

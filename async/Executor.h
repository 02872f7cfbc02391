// An executor runs posted actions somewhere: on a worker thread or on the main thread.
// Any thread may post. The executor owns queued actions until they have run.
#pragma once

#include <functional>

namespace async {

class Executor {
 public:
  virtual ~Executor() = default;
  virtual void Post(std::function<void()> action) = 0;
};

}  // namespace async

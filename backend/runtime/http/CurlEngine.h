// The process-wide driver of asynchronous HTTP exchanges: one thread with one libcurl multi handle
// (so connections are reused across exchanges), started on first use. Any thread may start or
// cancel a job; a job's completion callback runs on the engine thread and must only hand work on,
// never block. The engine owns the easy handles; a job owns its callbacks.
#pragma once

#include <curl/curl.h>

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace backend::http {

class CurlEngine {
 public:
  // `canceled` is true when the job was cancelled before it ended; `code` is libcurl's result.
  using Done = std::function<void(CURLcode code, bool canceled)>;
  using Configure = std::function<void(CURL* easy)>;

  struct Job {
    Configure configure;
    Done done;
    std::atomic<bool> finished{false};
  };

  static CurlEngine& Instance();
  ~CurlEngine();

  std::shared_ptr<Job> Start(Configure configure, Done done);
  // Ends a job that has not finished yet with `canceled`; later calls do nothing.
  void Cancel(const std::shared_ptr<Job>& job);

 private:
  CurlEngine();
  void Run();
  void Finish(CURL* easy, CURLcode code, bool canceled);
  CURL* TakeEasy();

  struct Command {
    std::shared_ptr<Job> job;
    bool cancel;
  };
  CURLM* multi_;
  std::mutex mutex_;
  std::deque<Command> commands_;
  bool stop_ = false;
  std::map<CURL*, std::shared_ptr<Job>> active_;
  std::vector<CURL*> idle_;
  std::thread thread_;
};

}  // namespace backend::http

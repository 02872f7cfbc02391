/*
 * Start and Cancel only queue a command under the mutex and wake the engine thread; Run does the
 * libcurl work there. Each round takes the queued commands, moves the transfers on, finishes the
 * completed ones and sleeps in poll. The maps of active and idle handles need no lock, since only
 * that thread uses them until the destructor has joined it.
 */
#include "backend/runtime/http/CurlEngine.h"

#include "async/WorkerPool.h"
#include "backend/runtime/http/CurlTransfer.h"

namespace backend::http {

CurlEngine& CurlEngine::Instance() {
  // The worker pool is made first, so it outlives the engine that posts to it.
  async::WorkerPool::Default();
  static CurlEngine engine;
  return engine;
}

CurlEngine::CurlEngine() {
  CurlTransfer::GlobalInit();
  multi_ = curl_multi_init();
  thread_ = std::thread([this] { Run(); });
}

CurlEngine::~CurlEngine() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  curl_multi_wakeup(multi_);
  thread_.join();
  while (!active_.empty()) Finish(active_.begin()->first, CURLE_OK, true);
  for (CURL* easy : idle_) curl_easy_cleanup(easy);
  curl_multi_cleanup(multi_);
}

std::shared_ptr<CurlEngine::Job> CurlEngine::Start(Configure configure, Done done) {
  auto job = std::make_shared<Job>();
  job->configure = std::move(configure);
  job->done = std::move(done);
  {
    std::lock_guard lock(mutex_);
    commands_.push_back({job, false});
  }
  curl_multi_wakeup(multi_);
  return job;
}

void CurlEngine::Cancel(const std::shared_ptr<Job>& job) {
  if (job->finished) return;
  {
    std::lock_guard lock(mutex_);
    commands_.push_back({job, true});
  }
  curl_multi_wakeup(multi_);
}

CURL* CurlEngine::TakeEasy() {
  if (idle_.empty()) return curl_easy_init();
  CURL* easy = idle_.back();
  idle_.pop_back();
  curl_easy_reset(easy);
  return easy;
}

// Sets finished before calling done, an order HttpClient::SendAsync relies on. Clearing the
// callbacks releases what they captured, even if a caller still holds the job.
void CurlEngine::Finish(CURL* easy, CURLcode code, bool canceled) {
  auto it = active_.find(easy);
  std::shared_ptr<Job> job = std::move(it->second);
  active_.erase(it);
  curl_multi_remove_handle(multi_, easy);
  idle_.push_back(easy);
  job->finished = true;
  job->done(code, canceled);
  job->done = nullptr;
  job->configure = nullptr;
}

void CurlEngine::Run() {
  for (;;) {
    std::deque<Command> commands;
    {
      std::lock_guard lock(mutex_);
      if (stop_) return;
      // Swapped out so that configure and done run without the mutex held and may call Start or
      // Cancel themselves.
      commands.swap(commands_);
    }
    for (auto& c : commands) {
      // A job can end between Cancel's own check and this one.
      if (c.job->finished) continue;
      if (c.cancel) {
        for (auto& [easy, job] : active_) {
          if (job == c.job) {
            Finish(easy, CURLE_OK, true);
            break;
          }
        }
        continue;
      }
      CURL* easy = TakeEasy();
      c.job->configure(easy);
      active_[easy] = c.job;
      curl_multi_add_handle(multi_, easy);
    }
    int running = 0;
    curl_multi_perform(multi_, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
      if (msg->msg == CURLMSG_DONE) Finish(msg->easy_handle, msg->data.result, false);
    }
    // A wakeup sent before the poll begins still ends it at once, so a command queued after the
    // swap does not wait out the second.
    curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
  }
}

}  // namespace backend::http

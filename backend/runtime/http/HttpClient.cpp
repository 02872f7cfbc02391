/*
 * Runs exchanges in two ways over the same CurlTransfer and handler. Send drives a private Channel
 * on the calling thread and keeps a pool of them for reuse; SendAsync gives the transfer to the
 * shared CurlEngine and completes a promise from the worker pool. Both take the handler's
 * snapshot, time-out and body limit before starting, so later changes to the limits affect only
 * later exchanges, and both pass received cookies back to the handler. mutex_ guards the limits,
 * the disposed flag and the idle channels, and is not held during an exchange.
 */
#include "backend/runtime/http/HttpClient.h"

#include <curl/curl.h>

#include "async/WorkerPool.h"
#include "backend/runtime/Errors.h"
#include "backend/runtime/http/CurlEngine.h"
#include "backend/runtime/http/CurlTransfer.h"
#include "backend/runtime/http/HttpRequestError.h"

namespace backend::http {

// A multi handle with one easy handle: a blocking exchange runs it on the calling thread, and the
// multi handle keeps the connection for the next exchange.
struct HttpClient::Channel {
  Channel() : multi(curl_multi_init()), easy(curl_easy_init()) {}
  ~Channel() {
    curl_easy_cleanup(easy);
    curl_multi_cleanup(multi);
  }
  CURLM* multi;
  CURL* easy;
};

HttpClient::HttpClient(std::shared_ptr<HttpClientHandler> handler) : handler_(std::move(handler)) {
  CurlTransfer::GlobalInit();
}

HttpClient::~HttpClient() = default;

std::chrono::milliseconds HttpClient::Timeout() const {
  std::lock_guard lock(mutex_);
  return timeout_;
}

void HttpClient::SetTimeout(std::chrono::milliseconds timeout) {
  if (timeout <= std::chrono::milliseconds::zero())
    throw runtime::ArgumentOutOfRangeError("The time-out must be positive.", "timeout");
  std::lock_guard lock(mutex_);
  timeout_ = timeout;
}

size_t HttpClient::MaxResponseContentBufferSize() const {
  std::lock_guard lock(mutex_);
  return maxBodyBytes_;
}

void HttpClient::SetMaxResponseContentBufferSize(size_t bytes) {
  if (bytes == 0)
    throw runtime::ArgumentOutOfRangeError("The body limit must be positive.", "bytes");
  std::lock_guard lock(mutex_);
  maxBodyBytes_ = bytes;
}

// A blocking exchange that is already running goes on with its channel; ReturnChannel then lets
// that channel go instead of pooling it.
void HttpClient::Dispose() {
  std::lock_guard lock(mutex_);
  disposed_ = true;
  idle_.clear();
}

bool HttpClient::IsDisposed() const {
  std::lock_guard lock(mutex_);
  return disposed_;
}

std::shared_ptr<HttpClient::Channel> HttpClient::TakeChannel() {
  std::lock_guard lock(mutex_);
  if (disposed_) throw runtime::InvalidOperationError("The HTTP client has been disposed.");
  // A channel serves one exchange at a time, so the pool grows to the number of Send calls that
  // overlap.
  if (idle_.empty()) return std::make_shared<Channel>();
  auto channel = std::move(idle_.back());
  idle_.pop_back();
  // Clears options that still point into the previous, finished CurlTransfer. The open connection
  // survives, as it belongs to the multi handle.
  curl_easy_reset(channel->easy);
  return channel;
}

void HttpClient::ReturnChannel(std::shared_ptr<Channel> channel) {
  std::lock_guard lock(mutex_);
  if (!disposed_) idle_.push_back(std::move(channel));
}

HttpResponseMessage HttpClient::Send(std::shared_ptr<const HttpRequestMessage> request,
                                     const async::CancellationToken& token) {
  auto channel = TakeChannel();
  if (token.IsCancellationRequested()) throw async::TaskCanceledError();
  CurlTransfer transfer(request, handler_->Snapshot(request->RequestUri), Timeout(),
                        MaxResponseContentBufferSize());
  transfer.Configure(channel->easy);
  curl_multi_add_handle(channel->multi, channel->easy);
  // The callback only wakes the loop, which looks at the token itself.
  auto registration = token.Register([channel] { curl_multi_wakeup(channel->multi); });
  CURLcode code = CURLE_OK;
  bool canceled = false;
  for (;;) {
    if (token.IsCancellationRequested()) {
      canceled = true;
      break;
    }
    int running = 0;
    CURLMcode mc = curl_multi_perform(channel->multi, &running);
    if (mc != CURLM_OK) {
      code = CURLE_SEND_ERROR;
      break;
    }
    if (running == 0) {
      int left = 0;
      CURLMsg* msg = curl_multi_info_read(channel->multi, &left);
      // No active transfer and no completion message counts as a receive error, so a missing
      // result is not taken for success.
      code = msg != nullptr ? msg->data.result : CURLE_RECV_ERROR;
      break;
    }
    curl_multi_poll(channel->multi, nullptr, 0, 1000, nullptr);
  }
  // Unregistered before the channel can be reused, so that a late cancellation does not wake
  // another exchange.
  registration.Reset();
  curl_multi_remove_handle(channel->multi, channel->easy);
  // The channel is not returned to the pool here, so its half-used connection closes with it.
  if (canceled) throw async::TaskCanceledError();
  // Returned before Finish, which may throw; the answer lives in the transfer and no longer needs
  // the handle.
  ReturnChannel(std::move(channel));
  HttpResponseMessage response = transfer.Finish(code);
  handler_->ReceiveCookies(transfer.FinalUri(), response);
  return response;
}

async::Task<HttpResponseMessage> HttpClient::SendAsync(
    std::shared_ptr<const HttpRequestMessage> request, async::CancellationToken token) {
  async::Promise<HttpResponseMessage> promise;
  auto task = promise.GetTask();
  {
    std::lock_guard lock(mutex_);
    // A disposed client throws straight from the call, whereas a cancelled token is reported
    // through the task.
    if (disposed_) throw runtime::InvalidOperationError("The HTTP client has been disposed.");
  }
  if (token.IsCancellationRequested()) {
    promise.SetError(async::TaskCanceledError());
    return task;
  }
  auto transfer = std::make_shared<CurlTransfer>(request, handler_->Snapshot(request->RequestUri),
                                                 Timeout(), MaxResponseContentBufferSize());
  struct Guard {
    std::mutex mutex;
    async::CancellationRegistration registration;
  };
  auto guard = std::make_shared<Guard>();
  auto handler = handler_;
  // Runs on the engine thread. The captured transfer keeps the memory libcurl points to alive
  // until the exchange ends, even if the caller drops the task.
  auto done = [promise, transfer, handler, request, guard](CURLcode code, bool canceled) {
    {
      std::lock_guard lock(guard->mutex);
      guard->registration.Reset();
    }
    // Building the response and storing cookies happen on the pool, which leaves the engine thread
    // free for other transfers. Any exception there goes into the promise.
    async::WorkerPool::Default().Post([promise, transfer, handler, request, code, canceled] {
      if (canceled) {
        promise.SetError(async::TaskCanceledError());
        return;
      }
      try {
        HttpResponseMessage response = transfer->Finish(code);
        handler->ReceiveCookies(transfer->FinalUri(), response);
        promise.SetValue(std::move(response));
      } catch (...) {
        promise.SetError(std::current_exception());
      }
    });
  };
  auto job = CurlEngine::Instance().Start([transfer](CURL* easy) { transfer->Configure(easy); },
                                          std::move(done));
  // Held weakly so that the token's callback does not keep a finished job alive.
  std::weak_ptr<CurlEngine::Job> weakJob = job;
  auto registration = token.Register([weakJob] {
    if (auto j = weakJob.lock()) CurlEngine::Instance().Cancel(j);
  });
  std::lock_guard lock(guard->mutex);
  // The job may end before its registration is stored. The engine sets finished before calling
  // done, and done takes this lock: if finished is false here, done has yet to run and will reset
  // the stored registration; if true, done may have passed already, so it is reset here.
  if (job->finished) {
    registration.Reset();
  } else {
    guard->registration = std::move(registration);
  }
  return task;
}

}  // namespace backend::http

// Sends HTTP requests through libcurl over a shared message handler (proxy, client certificates,
// cookie store). `Send` runs the exchange on the calling thread; `SendAsync` hands it to the
// process-wide engine thread and completes its task on a worker of the default pool, so a
// continuation may itself make a blocking call. Any thread may call; the client owns its idle
// connections, and the handler is shared with whoever passed it in. Besides the caller's token,
// the client's own time-out (100 seconds unless set) bounds every exchange, and its body limit
// (32 MiB unless set) every answer.
#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

#include "async/Cancellation.h"
#include "async/Task.h"
#include "backend/runtime/http/HttpClientHandler.h"
#include "backend/runtime/http/HttpRequestMessage.h"
#include "backend/runtime/http/HttpResponseMessage.h"

namespace backend::http {

class HttpClient {
 public:
  explicit HttpClient(
      std::shared_ptr<HttpClientHandler> handler = std::make_shared<HttpClientHandler>());
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  const std::shared_ptr<HttpClientHandler>& Handler() const { return handler_; }

  std::chrono::milliseconds Timeout() const;
  // A positive limit; zero or less is an argument error (there is always a limit).
  void SetTimeout(std::chrono::milliseconds timeout);

  // The largest answer body kept, in bytes; a larger one fails the exchange with HttpRequestError.
  // Zero is an argument error.
  size_t MaxResponseContentBufferSize() const;
  void SetMaxResponseContentBufferSize(size_t bytes);
  static constexpr size_t kDefaultMaxResponseContentBufferSize = 32 * 1024 * 1024;

  // The whole answer, body included. Raises HttpRequestError for a transport failure and a
  // task-cancellation error when `token` cancels or the client's time-out elapses.
  HttpResponseMessage Send(std::shared_ptr<const HttpRequestMessage> request,
                           const async::CancellationToken& token = {});
  async::Task<HttpResponseMessage> SendAsync(std::shared_ptr<const HttpRequestMessage> request,
                                             async::CancellationToken token = {});

  // Releases the idle connections; later sends fail with an invalid-operation error.
  void Dispose();
  bool IsDisposed() const;

 private:
  struct Channel;
  std::shared_ptr<Channel> TakeChannel();
  void ReturnChannel(std::shared_ptr<Channel> channel);

  std::shared_ptr<HttpClientHandler> handler_;
  mutable std::mutex mutex_;
  std::chrono::milliseconds timeout_{std::chrono::seconds(100)};
  size_t maxBodyBytes_ = kDefaultMaxResponseContentBufferSize;
  std::vector<std::shared_ptr<Channel>> idle_;
  bool disposed_ = false;
};

}  // namespace backend::http

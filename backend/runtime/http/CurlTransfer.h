// One HTTP exchange as a libcurl easy handle sees it: sets the handle up from a request (method,
// URI, headers in order, body, proxy, client certificate, cookies, HTTP/1.1, redirects, the
// client's own time-out) and gathers the last answer's status line, headers and body within the
// client's limits. Used by one thread at a time: the thread that drives the handle, then the one
// that calls `Finish`.
#pragma once

#include <curl/curl.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "backend/runtime/http/HttpClientHandler.h"
#include "backend/runtime/http/HttpRequestMessage.h"
#include "backend/runtime/http/HttpResponseMessage.h"

namespace backend::http {

class CurlTransfer {
 public:
  CurlTransfer(std::shared_ptr<const HttpRequestMessage> request, HandlerSnapshot handler,
               std::chrono::milliseconds clientTimeout, size_t maxBodyBytes);
  ~CurlTransfer();
  CurlTransfer(const CurlTransfer&) = delete;
  CurlTransfer& operator=(const CurlTransfer&) = delete;

  // Sets every option of a freshly reset easy handle.
  void Configure(CURL* easy);
  // The answer, once the handle reported `code`; raises HttpRequestError for a transport failure
  // and a task-cancellation error (with a time-out error inside) for the client's own time-out.
  HttpResponseMessage Finish(CURLcode code);
  // Where the last answer came from: the request's URI unless a redirect was followed.
  const Uri& FinalUri() const { return finalUri_; }

  // More answer headers than this end the transfer as a transport failure.
  static constexpr size_t kMaxHeaderCount = 1000;
  // Redirects followed before the transfer fails, as the platform's client does.
  static constexpr long kMaxRedirects = 50;

  // curl_global_init and SIGPIPE ignored, once per process.
  static void GlobalInit();

 private:
  static size_t OnHeader(char* data, size_t size, size_t count, void* self);
  static size_t OnBody(char* data, size_t size, size_t count, void* self);
  void ReserveForLength(const std::pair<std::string, std::string>& header);

  std::shared_ptr<const HttpRequestMessage> request_;
  HandlerSnapshot handler_;
  std::chrono::milliseconds clientTimeout_;
  size_t maxBodyBytes_;
  CURL* easy_ = nullptr;
  curl_slist* headers_ = nullptr;
  char error_[CURL_ERROR_SIZE] = {};

  int status_ = 0;
  std::optional<std::string> reason_;
  std::vector<std::pair<std::string, std::string>> headerLines_;
  std::string body_;
  Uri finalUri_;
  // Why the callbacks ended the transfer, when they did.
  std::string refusal_;
};

}  // namespace backend::http

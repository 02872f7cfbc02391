/*
 * Runs one HTTP GET on a dedicated thread and turns libcurl's callbacks into tasks. The
 * constructor starts Transfer, which drives the multi handle; OnHeader completes the status task
 * and OnBody queues finished lines, while ReadLineAsync takes a queued line or leaves a promise
 * for DeliverLocked to fulfil. Both sides meet in Shared under its mutex, and the thread holds its
 * own reference to it. When the loop ends, Transfer records either a failure or the end, which
 * readers get once the queue is empty.
 */
#include "backend/sdk/EventStreamConnection.h"

#include <curl/curl.h>
#include <strings.h>

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <string_view>
#include <utility>

#include "async/Errors.h"
#include "async/WorkerPool.h"
#include "backend/runtime/http/CurlTransfer.h"
#include "backend/runtime/http/HttpRequestError.h"
#include "backend/sdk/LineSplitter.h"

namespace Tarvo::TarvoApiClient {

struct EventStreamConnection::Shared {
  using Line = std::optional<std::string>;

  // GlobalInit has to run before this, because the initialiser already creates the multi handle.
  // curl_slist_append copies the text, so the caller's header lines need not outlive the call.
  Shared(std::string address, const std::vector<std::string>& headerLines, std::size_t maxLine)
      : url(std::move(address)), multi(curl_multi_init()), splitter(maxLine) {
    for (const auto& line : headerLines) headers = curl_slist_append(headers, line.c_str());
  }
  ~Shared() {
    curl_slist_free_all(headers);
    curl_multi_cleanup(multi);
  }

  void Cancel() {
    // The flag is set before the wakeup, so the woken loop sees it. libcurl remembers a wakeup
    // sent while nobody polls, so one falling between the loop's test and its poll still ends that
    // poll at once.
    canceled = true;
    curl_multi_wakeup(multi);
  }

  // With `mutex` held: hands the next line, the end or the failure to a waiting reader.
  void DeliverLocked() {
    if (!waiting) return;
    async::Promise<Line> reader = *waiting;
    if (!lines.empty()) {
      Line line = std::move(lines.front());
      lines.pop_front();
      async::WorkerPool::Default().Post([reader, line] { reader.SetValue(line); });
    } else if (failure) {
      async::WorkerPool::Default().Post([reader, e = failure] { reader.SetError(e); });
    } else if (ended) {
      async::WorkerPool::Default().Post([reader] { reader.SetValue(Line()); });
    } else {
      return;
    }
    // Clearing the promise keeps the next event from completing the same read twice.
    waiting.reset();
  }

  void DeliverStatus(int code) {
    if (statusDelivered) return;
    statusDelivered = true;
    async::WorkerPool::Default().Post([p = statusPromise, code] { p.SetValue(code); });
  }

  void FailStatus(std::exception_ptr e) {
    if (statusDelivered) return;
    statusDelivered = true;
    async::WorkerPool::Default().Post([p = statusPromise, e] { p.SetError(e); });
  }

  static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* s = static_cast<Shared*>(self);
    std::string_view line(data, size * count);
    // Each status line starts a new header block, so the type of an earlier block is dropped. In
    // "HTTP/1.1 200 OK" the blank is at 8 and the three characters from 9 give 200.
    if (line.rfind("HTTP/", 0) == 0) {
      const size_t blank = line.find(' ');
      s->status = blank == std::string_view::npos
                      ? 0
                      : std::atoi(std::string(line.substr(blank + 1, 3)).c_str());
      s->contentType.clear();
    } else if (line.size() > 13 && strncasecmp(line.data(), "content-type:", 13) == 0) {
      // "Content-Type: Text/Event-Stream; charset=utf-8" is cut at the semicolon, trimmed and
      // lowered to "text/event-stream".
      std::string type(line.substr(13, line.find(';') == std::string_view::npos
                                           ? std::string_view::npos
                                           : line.find(';') - 13));
      type.erase(0, type.find_first_not_of(" \t"));
      type.erase(type.find_last_not_of(" \t\r\n") + 1);
      for (char& c : type) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      s->contentType = std::move(type);
    } else if (line == "\r\n" || line == "\n") {
      // The end of a header block; an interim 1xx block is followed by another.
      if (s->status >= 200) {
        std::lock_guard lock(s->mutex);
        s->answeredType = s->contentType;
        s->DeliverStatus(s->status);
      }
    }
    // libcurl aborts the transfer when a callback returns a count other than the one it was given.
    return size * count;
  }

  static size_t OnBody(char* data, size_t size, size_t count, void* self) {
    auto* s = static_cast<Shared*>(self);
    std::vector<std::string> complete = s->splitter.Feed(std::string_view(data, size * count));
    if (!complete.empty()) {
      std::lock_guard lock(s->mutex);
      for (auto& line : complete) s->lines.emplace_back(std::move(line));
      s->DeliverLocked();
    }
    return size * count;
  }

  const std::string url;
  CURLM* const multi;
  curl_slist* headers = nullptr;
  std::atomic<bool> canceled{false};

  // Touched by the transfer thread only.
  LineSplitter splitter;
  int status = 0;
  std::string contentType;
  // Starts zeroed, so an empty text means libcurl wrote no detail and the generic text for the
  // code is used instead.
  char errorText[CURL_ERROR_SIZE] = {};

  std::mutex mutex;
  async::Promise<int> statusPromise;
  bool statusDelivered = false;
  // The copy of contentType that other threads may read, under the mutex.
  std::string answeredType;
  std::deque<Line> lines;
  bool ended = false;
  std::exception_ptr failure;
  std::optional<async::Promise<Line>> waiting;
};

EventStreamConnection::EventStreamConnection(const std::string& url,
                                             const std::vector<std::string>& headerLines,
                                             const async::CancellationToken& token,
                                             std::size_t maxLineLength) {
  backend::http::CurlTransfer::GlobalInit();
  shared_ = std::make_shared<Shared>(url, headerLines, maxLineLength);
  std::weak_ptr<Shared> weak = shared_;
  // The weak reference keeps the token's callback from prolonging the life of the shared state.
  registration_ = token.Register([weak] {
    if (auto shared = weak.lock()) shared->Cancel();
  });
  thread_ = std::thread(&EventStreamConnection::Transfer, shared_);
}

EventStreamConnection::~EventStreamConnection() {
  registration_.Reset();
  // Cancelling has to come before the join, which would otherwise wait until the server ends the
  // stream.
  shared_->Cancel();
  thread_.join();
}

async::Task<int> EventStreamConnection::StatusAsync() const {
  return shared_->statusPromise.GetTask();
}

std::string EventStreamConnection::ContentType() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->answeredType;
}

async::Task<std::optional<std::string>> EventStreamConnection::ReadLineAsync() {
  Shared& s = *shared_;
  std::lock_guard lock(s.mutex);
  // What has arrived is handed over at once, on the reader's thread.
  if (!s.lines.empty()) {
    async::Task<std::optional<std::string>> line = async::FromValue(std::move(s.lines.front()));
    s.lines.pop_front();
    return line;
  }
  if (s.failure) return async::FromError<std::optional<std::string>>(s.failure);
  if (s.ended) return async::FromValue(std::optional<std::string>());
  // The checks above and this promise share one lock, so a line cannot slip in between and leave
  // the reader waiting.
  s.waiting.emplace();
  return s.waiting->GetTask();
}

void EventStreamConnection::Transfer(std::shared_ptr<Shared> shared) {
  Shared& s = *shared;
  CURL* easy = curl_easy_init();
  curl_easy_setopt(easy, CURLOPT_URL, s.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  // Keeps libcurl from using signals, which affect the whole process and do not suit a transfer on
  // a secondary thread.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, s.errorText);
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, s.headers);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Shared::OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &s);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Shared::OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &s);
  curl_multi_add_handle(s.multi, easy);
  CURLcode code = CURLE_OK;
  while (!s.canceled) {
    int running = 0;
    if (curl_multi_perform(s.multi, &running) != CURLM_OK) {
      code = CURLE_RECV_ERROR;
      break;
    }
    if (running == 0) {
      int left = 0;
      // The multi handle carries a single transfer, so the first message holds its result.
      CURLMsg* message = curl_multi_info_read(s.multi, &left);
      code = message != nullptr ? message->data.result : CURLE_RECV_ERROR;
      break;
    }
    curl_multi_poll(s.multi, nullptr, 0, 1000, nullptr);
  }
  curl_multi_remove_handle(s.multi, easy);
  curl_easy_cleanup(easy);

  std::lock_guard lock(s.mutex);
  // Cancellation is tested first and wins even over a transfer that has just finished.
  if (s.canceled) {
    s.failure = std::make_exception_ptr(async::TaskCanceledError());
  } else if (code != CURLE_OK) {
    const std::string detail = s.errorText[0] != '\0' ? s.errorText : curl_easy_strerror(code);
    s.failure = std::make_exception_ptr(
        backend::http::HttpRequestError("An error occurred while sending the request: " + detail));
  } else {
    // A last line without a line break is still in the splitter and has to be queued before the
    // end is marked.
    if (std::optional<std::string> last = s.splitter.Finish()) s.lines.emplace_back(*last);
    s.ended = true;
    // Without a final header block the status task would stay open; it gets the last status seen,
    // or 0.
    if (!s.statusDelivered) {
      s.answeredType = s.contentType;
      s.DeliverStatus(s.status);
    }
  }
  // Has no effect once a status was delivered; a later break then reaches only the line reader.
  if (s.failure) s.FailStatus(s.failure);
  s.DeliverLocked();
}

}  // namespace Tarvo::TarvoApiClient

/*
 * Translates between the request and response types and libcurl. The constructor builds the header
 * list, Configure points a handle at this object, the callbacks collect status, headers and body
 * while the transfer runs, and Finish turns the outcome into a response or an exception. libcurl
 * keeps raw pointers to the header list, error buffer, request body and this object, so the
 * transfer must outlive the handle's use of them. A callback refuses an answer by storing a reason
 * in refusal_ and returning 0, which makes libcurl abort.
 */
#include "backend/runtime/http/CurlTransfer.h"

#include <strings.h>

#include <algorithm>
#include <charconv>
#include <csignal>
#include <mutex>

#include "async/Errors.h"
#include "backend/runtime/http/HttpRequestError.h"

namespace backend::http {
namespace {

// One header line for libcurl; "Name;" sends a header with an empty value. A value of blanks
// alone goes out empty too, since libcurl takes "Name: " as "send no such header".
std::string Line(const std::string& name, const std::vector<std::string>& values) {
  std::string joined;
  // Products in a user agent are parted by blanks, other lists by commas: "gzip" and "br" under
  // Accept-Encoding give "Accept-Encoding: gzip, br".
  const char* separator = name == "User-Agent" ? " " : ", ";
  for (const auto& v : values) joined += (joined.empty() ? "" : separator) + v;
  return HttpHeaders::TrimBlanks(joined).empty() ? name + ";" : name + ": " + joined;
}

std::string BodyPastLimit(size_t limit) {
  return "the answer's body is larger than the limit of " + std::to_string(limit) + " bytes";
}

bool SendsContentLength(const std::string& method) {
  return method == "POST" || method == "PUT" || method == "PATCH";
}

}  // namespace

void CurlTransfer::GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    // Writing to a connection the peer has closed raises SIGPIPE, whose default action ends the
    // process; ignored, it becomes an ordinary write error.
    std::signal(SIGPIPE, SIG_IGN);
  });
}

CurlTransfer::CurlTransfer(std::shared_ptr<const HttpRequestMessage> request,
                           HandlerSnapshot handler, std::chrono::milliseconds clientTimeout,
                           size_t maxBodyBytes)
    : request_(std::move(request)),
      handler_(std::move(handler)),
      clientTimeout_(clientTimeout),
      maxBodyBytes_(maxBodyBytes),
      finalUri_(request_->RequestUri) {
  auto append = [this](const std::string& line) {
    // libcurl copies the line, so a temporary is enough, but not the list itself when it is set as
    // an option; that is why only the destructor frees it.
    headers_ = curl_slist_append(headers_, line.c_str());
  };
  for (const auto& [name, values] : request_->Headers) append(Line(name, values));
  if (request_->Content) {
    for (const auto& [name, values] : request_->Content->Headers)
      if (name != "Content-Length") append(Line(name, values));
    // A name with nothing after the colon removes a header. Without this libcurl would label the
    // body as form data.
    if (!request_->Content->Headers.Contains("Content-Type")) append("Content-Type:");
  } else if (SendsContentLength(request_->Method.Method())) {
    append("Content-Type:");
  }
  if (!handler_.cookieHeader.empty()) append("Cookie: " + handler_.cookieHeader);
  // Take away what libcurl would add on its own.
  if (!request_->Headers.Contains("Accept")) append("Accept:");
  // Otherwise libcurl may announce a larger body with "Expect: 100-continue" and wait for the
  // server's go-ahead before sending it.
  append("Expect:");
}

CurlTransfer::~CurlTransfer() { curl_slist_free_all(headers_); }

void CurlTransfer::Configure(CURL* easy) {
  const std::string& method = request_->Method.Method();
  easy_ = easy;
  curl_easy_setopt(easy, CURLOPT_URL, request_->RequestUri.Text().c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects are followed like the platform's client does, but an https request never goes on
  // over plain http.
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR,
                   request_->RequestUri.Scheme() == "https" ? "https" : "http,https");
  curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  // Keeps libcurl from using signals for time-outs, which would not work with transfers on several
  // threads.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(clientTimeout_.count()));
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error_);
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers_);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &CurlTransfer::OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlTransfer::OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
  // An announced length past the limit fails before the body is read; the write callback
  // enforces the limit on answers without a length.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBodyBytes_));
  // NOBODY also tells libcurl not to wait for a body; merely renaming the method to HEAD would
  // leave it waiting for the announced length.
  if (method == "HEAD") {
    curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
  } else if (request_->Content || SendsContentLength(method)) {
    const std::string* body = request_->Content ? &request_->Content->Body : nullptr;
    // The explicit size lets a body hold NUL bytes, and a size of 0 makes a POST, PUT or PATCH
    // without content send "Content-Length: 0".
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(body ? body->size() : 0));
    // Not copied by libcurl: the bytes stay in the request, which request_ keeps alive. This
    // option also turns the handle into a POST, so any other method, even a GET with content, is
    // renamed below.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body ? body->data() : "");
    if (method != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
  } else if (method != "GET") {
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
  }
  if (handler_.proxy) curl_easy_setopt(easy, CURLOPT_PROXY, handler_.proxy->Address.c_str());
  if (handler_.certificate) {
    curl_easy_setopt(easy, CURLOPT_SSLCERT, handler_.certificate->CertificatePath.c_str());
    if (!handler_.certificate->KeyPath.empty())
      curl_easy_setopt(easy, CURLOPT_SSLKEY, handler_.certificate->KeyPath.c_str());
    if (!handler_.certificate->KeyPassword.empty())
      curl_easy_setopt(easy, CURLOPT_KEYPASSWD, handler_.certificate->KeyPassword.c_str());
  }
}

// libcurl calls this once per header line, status lines and the closing blank line included. A
// blank line or one without a colon is accepted and ignored.
size_t CurlTransfer::OnHeader(char* data, size_t size, size_t count, void* self) {
  auto* t = static_cast<CurlTransfer*>(self);
  std::string_view line(data, size * count);
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  // A CR, LF or NUL left inside the line would split the header: the answer is broken.
  if (line.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) {
    t->refusal_ = "the answer holds a malformed header line";
    return 0;
  }
  if (line.rfind("HTTP/", 0) == 0) {
    // A new status line starts a new header block (after an interim 1xx answer or a redirect).
    t->headerLines_.clear();
    t->reason_.reset();
    // After a redirect the effective URL is the new target. It is read at each status line so that
    // FinalUri names the sender of the headers that follow.
    if (char* url = nullptr;
        curl_easy_getinfo(t->easy_, CURLINFO_EFFECTIVE_URL, &url) == CURLE_OK && url != nullptr &&
        url != t->finalUri_.Text()) {
      try {
        t->finalUri_ = Uri(url);
      } catch (const std::exception&) {
        // libcurl only follows URLs it could parse; keep the last known one otherwise.
      }
    }
    size_t sp = line.find(' ');
    // "HTTP/1.1 404 Not Found" has its first blank at 8, so the code is the three characters from
    // 9, and the reason follows the blank at 12. Without a reason text, reason_ stays unset.
    t->status_ =
        sp == std::string_view::npos ? 0 : std::atoi(std::string(line.substr(sp + 1, 3)).c_str());
    size_t sp2 = sp == std::string_view::npos ? sp : line.find(' ', sp + 1);
    if (sp2 != std::string_view::npos && sp2 + 1 < line.size())
      t->reason_ = std::string(line.substr(sp2 + 1));
  } else if (!line.empty() && (line[0] == ' ' || line[0] == '\t')) {
    // A line that starts with a blank continues the previous header's value; with no header before
    // it, it is dropped.
    if (!t->headerLines_.empty()) {
      std::string& value = t->headerLines_.back().second;
      value += ' ';
      value += HttpHeaders::TrimBlanks(line);
    }
  } else if (size_t colon = line.find(':'); colon != std::string_view::npos) {
    // The 1001st header of one block ends the transfer. Earlier blocks do not count, because a
    // status line clears the list.
    if (t->headerLines_.size() >= kMaxHeaderCount) {
      t->refusal_ = "the answer has more than " + std::to_string(kMaxHeaderCount) + " headers";
      return 0;
    }
    t->headerLines_.emplace_back(HttpHeaders::TrimBlanks(line.substr(0, colon)),
                                 HttpHeaders::TrimBlanks(line.substr(colon + 1)));
    t->ReserveForLength(t->headerLines_.back());
  }
  return size * count;
}

void CurlTransfer::ReserveForLength(const std::pair<std::string, std::string>& header) {
  // An announced length sizes the body once instead of growing it by doubling; the limit caps
  // what a false announcement can reserve.
  if (header.first.size() != 14 || strncasecmp(header.first.c_str(), "Content-Length", 14) != 0)
    return;
  unsigned long long length = 0;
  const char* end = header.second.data() + header.second.size();
  auto [at, error] = std::from_chars(header.second.data(), end, length);
  // Trailing text, overflow or a length past the limit only skips the reservation; the body can
  // still grow as it arrives.
  if (error == std::errc() && at == end && length <= maxBodyBytes_)
    body_.reserve(static_cast<size_t>(length));
}

size_t CurlTransfer::OnBody(char* data, size_t size, size_t count, void* self) {
  auto* t = static_cast<CurlTransfer*>(self);
  size_t bytes = size * count;
  // Compares with the room left rather than adding sizes, so nothing can wrap round: with a limit
  // of 10 and 8 bytes held, 3 more exceed the 2 left and are refused.
  if (bytes > t->maxBodyBytes_ - std::min(t->body_.size(), t->maxBodyBytes_)) {
    t->refusal_ = BodyPastLimit(t->maxBodyBytes_);
    return 0;
  }
  t->body_.append(data, bytes);
  return bytes;
}

// Call it once, after the transfer has ended: the body is moved out. HTTP error statuses such as
// 404 are returned as responses; only a libcurl failure throws.
HttpResponseMessage CurlTransfer::Finish(CURLcode code) {
  if (code == CURLE_OPERATION_TIMEDOUT) {
    long long ms = clientTimeout_.count();
    // 100000 ms reads "100 seconds", while 1500 ms stays "1500 milliseconds".
    std::string limit = ms % 1000 == 0 ? std::to_string(ms / 1000) + " seconds"
                                       : std::to_string(ms) + " milliseconds";
    throw async::TaskCanceledError(
        "The request was canceled: the HTTP client's time-out of " + limit + " elapsed.",
        std::make_exception_ptr(async::TimeoutError()));
  }
  // Here libcurl itself stopped at the announced length, before OnBody could note a reason, so the
  // same text is supplied.
  if (code == CURLE_FILESIZE_EXCEEDED && refusal_.empty()) {
    refusal_ = BodyPastLimit(maxBodyBytes_);
  }
  if (code != CURLE_OK) {
    // The most specific text wins: a callback's reason, then libcurl's message for this transfer,
    // then the general text for the code.
    std::string detail = !refusal_.empty()   ? refusal_
                         : error_[0] != '\0' ? error_
                                             : curl_easy_strerror(code);
    throw HttpRequestError("An error occurred while sending the request: " + detail);
  }
  HttpResponseMessage response;
  response.StatusCode = status_;
  response.ReasonPhrase = reason_;
  // Content is set even when the body is empty, so the content headers below have a place to go.
  response.Content.emplace();
  response.Content->Body = std::move(body_);
  for (const auto& [name, value] : headerLines_) {
    HttpHeaders& target =
        HttpHeaders::IsContentHeader(name) ? response.Content->Headers : response.Headers;
    target.AddWithoutValidation(name, value);
  }
  return response;
}

}  // namespace backend::http

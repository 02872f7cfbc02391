/*
 * Keeps a server-sent event stream open and turns its data lines into callbacks.
 * StartListeningAsync repeats connection passes until cancelled; ConnectAndListenAsync runs one
 * pass and hands each line to HandleLine, which raises the raw text, decodes the envelope and lets
 * OnSseEventReceived decode the inner payload by channel. The loop and the pass share
 * receivedData_ and reconnectAttempt_, which decide whether the next pass starts at once or after
 * a growing delay. Passes and pings use one cancellation source that is not renewed here, so
 * listening does not resume after a stop.
 */
#include "backend/sdk/SseEventListener.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <stdexcept>
#include <utility>

#include "backend/runtime/Errors.h"
#include "backend/runtime/http/HttpHeaders.h"
#include "backend/runtime/http/HttpMethod.h"
#include "backend/runtime/http/HttpRequestError.h"
#include "backend/runtime/http/HttpRequestMessage.h"
#include "backend/runtime/http/ReasonPhrases.h"
#include "backend/sdk/CallerContext.h"
#include "backend/sdk/ConsoleLogger.h"
#include "backend/sdk/Errors.h"
#include "backend/sdk/EventStreamConnection.h"
#include "backend/sdk/IDefaults.h"
#include "json/Serializer.h"

namespace Tarvo::TarvoApiClient {
namespace {

// Rethrowing is the standard way to learn what an exception_ptr holds. The pointer must not be
// null, which the caller rules out first.
bool IsCancellation(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const async::OperationCanceledError&) {
    return true;
  } catch (...) {
    return false;
  }
}

// Text of blanks alone gives the empty text. For " ab " first is 1 and the last match is 2, so the
// length is 2.
std::string Trim(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\n\v\f\r";
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return "";
  return std::string(text.substr(first, text.find_last_not_of(kBlanks) - first + 1));
}

// A received line as the log shows it: cut short, so that a huge line stays one short log line.
std::string Logged(const std::string& line) {
  constexpr size_t kShown = 200;
  return line.size() <= kShown
             ? line
             : line.substr(0, kShown) + "... (" + std::to_string(line.size()) + " bytes)";
}

// A record read from JSON text; a text that reads as nothing is a bad line too.
template <class T>
T Decode(const std::optional<std::string>& text) {
  // Both throws here end in HandleLine's catch block, so a bad payload costs one log line and the
  // stream goes on.
  if (!text) throw backend::runtime::ArgumentNullError("value");
  std::optional<T> value = json::Serializer::Read<std::optional<T>>(*text);
  if (!value) throw backend::runtime::NullReferenceError("The payload is null.");
  return *value;
}

// The failure of a ping, with the send's failure as its inner error.
class PingError : public std::runtime_error, public std::nested_exception {
 public:
  // std::nested_exception captures the exception being handled at construction, so this must be
  // built inside a catch block.
  PingError() : std::runtime_error("Failed to send ping") {}
};

std::string TextOf(const std::optional<Profile>& profile) {
  return profile ? Profile::kTypeName : "";
}

}  // namespace

SseEventListener::SseEventListener(const std::string& url,
                                   const std::function<std::string()>& tokenProvider,
                                   std::shared_ptr<ILogger> logger)
    : OnError([](SseEventListener&, std::exception_ptr error) {
        std::cerr << ErrorMessage(error) + "\n" << std::flush;
      }),
      uri_(url),
      random_(std::random_device()()),
      cts_(std::make_shared<async::CancellationSource>()),
      logger_(logger ? std::move(logger) : std::make_shared<ConsoleLogger>()),
      clock_(&async::Clock::Real()),
      maxLineLength_(IDefaults::NotificationMaxLineBytes()) {
  // The token is fetched once; reconnects and pings reuse it, so a changed token needs a new
  // listener.
  const std::string authorization = "Bearer " + tokenProvider();
  backend::http::HttpHeaders::CheckValueIsSafe("Authorization", authorization);
  headerLines_ = {"Accept: text/event-stream", "Authorization: " + authorization,
                  "Connection: keep-alive"};
  authorization_ = authorization;
  httpClient_ = std::make_shared<backend::http::HttpClient>();
}

// Only the address is kept, so the clock must outlive its use by the listener.
void SseEventListener::SetClock(async::Clock& clock) { clock_ = &clock; }

async::Task<void> SseEventListener::StartListeningAsync() {
  // Keeps the listener alive while the coroutine is suspended. shared_from_this throws
  // std::bad_weak_ptr unless a shared_ptr already owns the listener.
  const std::shared_ptr<SseEventListener> self = shared_from_this();
  const CallerContext context = CallerContext::Current();
  reconnectAttempt_ = 0;
  while (!cts_->IsCancellationRequested()) {
    std::exception_ptr failure;
    try {
      auto pass = ConnectAndListenAsync();
      co_await context.Await(pass);
    } catch (...) {
      // Only stored here, because co_await is not allowed in a catch block and the back-off below
      // has to await.
      failure = std::current_exception();
    }
    // A stream that ends without any data is no better than a refused one: it waits too, so
    // that a server answering at once with nothing is not asked again at once, for ever.
    if (!failure && receivedData_) continue;
    // A stop can surface as a failed pass; leaving here keeps it from being raised as an error.
    if (cts_->IsCancellationRequested()) break;
    if (!failure) {
      auto idle = ReconnectWithBackoffAsync();
      co_await context.Await(idle);
      continue;
    }
    if (IsCancellation(failure)) {
      OnError.Raise(*this, std::make_exception_ptr(std::runtime_error("Connection timeout")));
    } else {
      OnError.Raise(*this, failure);
    }
    auto backoff = ReconnectWithBackoffAsync();
    co_await context.Await(backoff);
  }
}

async::Task<void> SseEventListener::ConnectAndListenAsync() {
  const CallerContext context = CallerContext::Current();
  // Cleared for each pass, as the outer loop reads it afterwards to tell a stream that carried
  // data from an idle one.
  receivedData_ = false;
  auto connection = std::make_shared<EventStreamConnection>(uri_.Text(), headerLines_,
                                                            cts_->Token(), maxLineLength_);
  auto answer = connection->StatusAsync();
  const int status = co_await context.Await(answer);
  if (status < 200 || status > 299) {
    throw backend::http::HttpRequestError(
        "Response status code does not indicate success: " + std::to_string(status) + " (" +
        backend::http::ReasonPhrases::For(status) + ").");
  }
  // Another success (204, a page of a proxy) is not the stream: it fails the pass, so the
  // back-off applies.
  if (status != 200 || connection->ContentType() != "text/event-stream") {
    throw backend::http::HttpRequestError(
        "The answer is not an event stream: " + std::to_string(status) + " " +
        connection->ContentType() + ".");
  }
  // Reset only once the stream is accepted, so repeated refusals keep lengthening the delay.
  reconnectAttempt_ = 0;
  OnConnected.Raise(*this);
  while (!cts_->IsCancellationRequested()) {
    auto read = connection->ReadLineAsync();
    std::optional<std::string> line = co_await context.Await(read);
    // An absent line ends the pass normally; an empty line is still a line and goes to HandleLine.
    if (!line) break;
    HandleLine(*line);
  }
  // Releases this pass's hold before handlers hear of the disconnect. A read that throws skips
  // both statements, and the outer loop raises OnError instead.
  connection.reset();
  OnDisconnected.Raise(*this);
}

void SseEventListener::HandleLine(const std::string& line) {
  // Tested first, since a cut line has lost its end and must not be decoded. Under a limit of 10,
  // a line cut by LineSplitter has 11 characters and is caught here.
  if (line.size() > maxLineLength_) {
    logger_->LogError("A notification line longer than " + std::to_string(maxLineLength_) +
                      " bytes was dropped: " + Logged(line));
  } else if (line.empty()) {
    logger_->Log("Empty line received. Continuing...");
  } else if (line.find("heartbeat") != std::string::npos) {
    logger_->Log("Heartbeat received. Continuing...");
  } else if (line.rfind("data:", 0) == 0) {
    // Set before decoding, so even a malformed data line counts as data and spares the next pass
    // its delay when the stream ends normally.
    receivedData_ = true;
    try {
      // Only the field name goes: a payload may well hold "data:" itself.
      const std::string data = Trim(std::string_view(line).substr(5));
      // Handlers get the raw text first, even if it does not decode; OnEvent comes last and is
      // skipped when an earlier step throws.
      OnMessage.Raise(*this, data);
      const ServerSentEvent sseEvent = Decode<ServerSentEvent>(data);
      OnSseEventReceived(sseEvent);
      OnEvent.Raise(*this, sseEvent);
    } catch (...) {
      logger_->LogError("Error occurred while deserializing ServerSentEvent: " +
                        ErrorMessage(std::current_exception()));
    }
  } else {
    logger_->Log("Invalid data received: " + Logged(line) + ". Continuing...");
  }
}

// Runs inside HandleLine's try block, which logs a payload that does not decode. An absent or
// different channel raises no typed event, but OnEvent still carries the envelope.
void SseEventListener::OnSseEventReceived(const ServerSentEvent& sseEvent) {
  const std::string channel = sseEvent.Channel.value_or("");
  if (channel == ChannelMatchJoin) {
    const auto info = Decode<UserJoinedInfo>(sseEvent.Message);
    OnUserJoined.Raise(*this, info);
    logger_->Log("Received UserJoined Message: " + TextOf(info.User) + ", " +
                 info.TournamentName.value_or("") + ", " + info.MatchId.value_or(""));
  } else if (channel == ChannelScoreSubmit) {
    const auto list = Decode<ScoreInfoList>(sseEvent.Message);
    OnScoreSubmitted.Raise(*this, list);
    const std::string match = list.Match ? list.Match->Name.value_or("") : "";
    for (const ScoreInfo& score : list.Scores) {
      logger_->Log("Received Score Message: " + TextOf(score.User) + ", " +
                   std::to_string(score.Score) + ", " + std::to_string(score.Rank) + ", " + match);
    }
  } else if (channel == ChannelMatchEvent) {
    const auto info = Decode<MatchFinishedInfo>(sseEvent.Message);
    OnMatchFinished.Raise(*this, info);
    logger_->Log("Received MatchFinished Message: " + info.MatchId.value_or(""));
  }
}

// Not a coroutine: the count, the delay and OnReconnecting are done before it returns, and the
// caller awaits just the clock's task.
async::Task<void> SseEventListener::ReconnectWithBackoffAsync() {
  ++reconnectAttempt_;
  const int delay = CalculateExponentialBackoff(reconnectAttempt_);
  OnReconnecting.Raise(*this, delay);
  return clock_->Delay(std::chrono::milliseconds(delay));
}

int SseEventListener::CalculateExponentialBackoff(int attempt) {
  const double exponential = std::pow(2.0, attempt) * 1000.0;
  // Attempt 1 gives 2000 ms and attempt 3 gives 8000, before the cap. The minimum is taken as a
  // double, because a high attempt's power would not fit an int.
  const int capped = static_cast<int>(std::min<double>(MaxReconnectDelay, exponential));
  // The random part spreads out clients that lost the server together. It is added after the cap,
  // so the result may exceed MaxReconnectDelay by up to 999 ms.
  return capped + std::uniform_int_distribution<int>(0, 999)(random_);
}

async::Task<void> SseEventListener::SendPingAsync() {
  const std::shared_ptr<SseEventListener> self = shared_from_this();
  const CallerContext context = CallerContext::Current();
  std::exception_ptr failure;
  try {
    auto request = std::make_shared<backend::http::HttpRequestMessage>(
        backend::http::HttpMethod::Head(), uri_);
    request->Headers.Add("Authorization", authorization_);
    auto send = httpClient_->SendAsync(std::move(request), cts_->Token());
    // The answer's status is not examined; OnError is raised when the request throws.
    backend::http::HttpResponseMessage answer = co_await context.Await(send);
  } catch (...) {
    failure = std::make_exception_ptr(PingError());
  }
  if (failure) OnError.Raise(*this, failure);
}

void SseEventListener::StopListening() {
  logger_->Log("Stopping listening");
  // Only requests the stop: this may return before the task of StartListeningAsync completes.
  cts_->Cancel();
}

void SseEventListener::Dispose() { cts_->Cancel(); }

}  // namespace Tarvo::TarvoApiClient

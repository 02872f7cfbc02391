// The client of the tournament notification service: holds one GET open on the notification
// address, reads the answer as server-sent-event lines, decodes each data line into a
// ServerSentEvent and routes it by channel to typed events, and reconnects with exponential
// back-off (2 s doubling to 30 s, plus up to 1 s of jitter) after failures until stopped. An
// answer that is not a 200 event stream, and a stream that ends without a data line, count as
// failures for the back-off; a line over the limit setting is dropped with one log line.
//
// Threads: StartListeningAsync's awaits resume on the caller's context, so every event and log
// line comes on the thread that started it (the main thread when started there); the stream
// itself is read on a thread of its own. StopListening and Dispose may come from any thread and
// end the open connection at once. Subscribing is safe from any thread. The listener must be
// owned by a std::shared_ptr: a running StartListeningAsync keeps it alive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "async/Cancellation.h"
#include "async/Clock.h"
#include "async/Task.h"
#include "backend/runtime/http/HttpClient.h"
#include "backend/runtime/http/Uri.h"
#include "backend/sdk/EventHandlers.h"
#include "backend/sdk/ILogger.h"
#include "backend/sdk/MatchFinishedInfo.h"
#include "backend/sdk/ScoreInfoList.h"
#include "backend/sdk/ServerSentEvent.h"
#include "backend/sdk/UserJoinedInfo.h"

namespace Tarvo::TarvoApiClient {

class SseEventListener : public std::enable_shared_from_this<SseEventListener> {
 public:
  static constexpr const char* ChannelScoreSubmit = "score-submit";
  static constexpr const char* ChannelMatchJoin = "match-join";
  static constexpr const char* ChannelMatchEvent = "match-event";
  static constexpr int MaxReconnectDelay = 30000;

  // `url` must be an absolute http or https address (FormatError otherwise); the token is read
  // once, now, and sent with every connection. Without a logger, a ConsoleLogger.
  SseEventListener(const std::string& url, const std::function<std::string()>& tokenProvider,
                   std::shared_ptr<ILogger> logger);
  SseEventListener(const SseEventListener&) = delete;
  SseEventListener& operator=(const SseEventListener&) = delete;

  // Listens until stopped; completes at once on a stopped listener. Fails only with an error of
  // an OnError or OnReconnecting handler.
  async::Task<void> StartListeningAsync();
  void StopListening();
  // Stops for good.
  void Dispose();

  // The clock of the back-off waits (the real clock unless set). Set before listening.
  void SetClock(async::Clock& clock);

  // One line of the stream, as a connection reads it (without its terminator): logged, or
  // decoded and raised. Public so that lines can be fed without a connection.
  void HandleLine(const std::string& line);

  EventHandlers<SseEventListener&, const std::string&> OnMessage;
  EventHandlers<SseEventListener&, const ServerSentEvent&> OnEvent;
  // By default, writes the error's message to standard error.
  EventHandlers<SseEventListener&, std::exception_ptr> OnError;
  EventHandlers<SseEventListener&> OnConnected;
  EventHandlers<SseEventListener&> OnDisconnected;
  // The back-off delay in milliseconds, before it is waited out.
  EventHandlers<SseEventListener&, int> OnReconnecting;
  EventHandlers<SseEventListener&, const ScoreInfoList&> OnScoreSubmitted;
  EventHandlers<SseEventListener&, const UserJoinedInfo&> OnUserJoined;
  EventHandlers<SseEventListener&, const MatchFinishedInfo&> OnMatchFinished;

 private:
  // One connection pass: connect, then read lines until the end of the stream or a stop.
  async::Task<void> ConnectAndListenAsync();
  void OnSseEventReceived(const ServerSentEvent& sseEvent);
  async::Task<void> ReconnectWithBackoffAsync();
  int CalculateExponentialBackoff(int attempt);
  // A HEAD on the address, its answer ignored; a failed send raises OnError with "Failed to send
  // ping" around the failure. Kept for a keep-alive; the listener does not send it itself.
  async::Task<void> SendPingAsync();

  const backend::http::Uri uri_;
  std::vector<std::string> headerLines_;
  std::string authorization_;
  std::shared_ptr<backend::http::HttpClient> httpClient_;
  std::mt19937 random_;
  std::shared_ptr<async::CancellationSource> cts_;
  int reconnectAttempt_ = 0;
  // Whether the current pass has had a data line.
  bool receivedData_ = false;
  std::shared_ptr<ILogger> logger_;
  async::Clock* clock_;
  std::size_t maxLineLength_;
};

}  // namespace Tarvo::TarvoApiClient

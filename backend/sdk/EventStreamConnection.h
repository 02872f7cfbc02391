// One streaming GET of an event stream over libcurl's multi interface, on a thread of its own:
// the answer's status once its headers are in, then its body line by line as it arrives, with no
// time-out. Cancelling (the token given, or destroying the connection) wakes the transfer with
// curl_multi_wakeup and ends it at once. The tasks complete on a worker of the default pool,
// never on the transfer thread, so a continuation may destroy the connection. Any thread may
// call; one ReadLineAsync at a time. The connection owns its thread and joins it when destroyed.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "async/Cancellation.h"
#include "async/Task.h"

namespace Tarvo::TarvoApiClient {

class EventStreamConnection {
 public:
  // `headerLines` are sent as given ("Accept: text/event-stream"); the transfer starts at once.
  // A line longer than `maxLineLength` arrives cut to maxLineLength + 1 characters.
  EventStreamConnection(const std::string& url, const std::vector<std::string>& headerLines,
                        const async::CancellationToken& token, std::size_t maxLineLength);
  ~EventStreamConnection();
  EventStreamConnection(const EventStreamConnection&) = delete;
  EventStreamConnection& operator=(const EventStreamConnection&) = delete;

  // The answer's status; backend::http::HttpRequestError when no answer came, TaskCanceledError
  // when cancelled first.
  async::Task<int> StatusAsync() const;
  // The answer's "Content-Type" without parameters, in lower case; known once the status is.
  std::string ContentType() const;
  // The next line of the body, none at its end; HttpRequestError for a broken transfer and
  // TaskCanceledError once cancelled (after the lines that arrived before).
  async::Task<std::optional<std::string>> ReadLineAsync();

 private:
  struct Shared;
  static void Transfer(std::shared_ptr<Shared> shared);

  std::shared_ptr<Shared> shared_;
  async::CancellationRegistration registration_;
  std::thread thread_;
};

}  // namespace Tarvo::TarvoApiClient

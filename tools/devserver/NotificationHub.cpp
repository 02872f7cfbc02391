/*
 * Passes text from publishing threads to the threads that write the streams. Deliver queues it on
 * each matching stream and wakes the writers; the content provider set by Open calls Next, which
 * drains the queue or gives a heartbeat. One mutex guards the list, queues and flags, and one
 * condition variable serves both the writers and WaitForStreams, so changes wake all waiters. The
 * response callbacks share ownership of their stream but hold the hub by plain pointer, so the hub
 * must outlive them.
 */
#include "tools/devserver/NotificationHub.h"

#include <algorithm>

#include "json/Serializer.h"
#include "tools/devserver/NotificationRecords.h"
#include "tools/devserver/Router.h"

namespace devserver {

NotificationHub::NotificationHub(std::chrono::milliseconds heartbeat,
                                 std::function<void(const std::string&)> log)
    : heartbeat_(heartbeat), log_(std::move(log)) {}

void NotificationHub::Open(const std::string& deviceId, httplib::Response& response) {
  auto stream = std::make_shared<Stream>();
  stream->deviceId = deviceId;
  {
    std::lock_guard lock(mutex_);
    // Listed before the first write, so events published from now on wait in its queue.
    streams_.push_back(stream);
  }
  changed_.notify_all();
  if (log_) log_("stream opened for device " + deviceId);
  response.set_header("Cache-Control", "no-cache");
  response.set_chunked_content_provider(
      "text/event-stream",
      [this, stream](std::size_t, httplib::DataSink& sink) {
        std::string text;
        bool abort = false;
        if (!Next(stream, text, abort)) {
          Remove(stream);
          // Returning false leaves the chunked answer unfinished, which the client sees as a cut
          // connection; done() completes it properly.
          if (abort) return false;
          sink.done();
          return true;
        }
        return sink.write(text.data(), text.size());
      },
      [this, stream](bool) {
        // Covers a client that went away. After an end through Next the stream is already off the
        // list and this removes nothing.
        Remove(stream);
        if (log_) log_("stream closed for device " + stream->deviceId);
      });
}

std::size_t NotificationHub::Publish(const std::string& deviceId, const std::string& channel,
                                     const std::string& message, std::int64_t timestampMs) {
  std::string line;
  {
    std::lock_guard lock(mutex_);
    // Ids form one sequence over all devices, and an event that reaches no stream uses one up too.
    const ServerSentEvent event{nextId_++, timestampMs, channel, message};
    line = "data:" + json::Serializer::Write(event, kWireJson) + "\n\n";
  }
  // Called with the lock released, as Deliver takes the same non-recursive mutex.
  const std::size_t reached = Deliver(deviceId, line);
  if (log_) {
    log_("event " + channel + " for device " + deviceId + " on " + std::to_string(reached) +
         " stream(s): " + message);
  }
  return reached;
}

std::size_t NotificationHub::SendRaw(const std::string& deviceId, const std::string& text) {
  return Deliver(deviceId, text);
}

std::size_t NotificationHub::Deliver(const std::string& deviceId, const std::string& text) {
  std::size_t reached = 0;
  {
    std::lock_guard lock(mutex_);
    for (const auto& stream : streams_) {
      if (stream->deviceId != deviceId) continue;
      stream->pending.push_back(text);
      ++reached;
    }
  }
  changed_.notify_all();
  return reached;
}

std::size_t NotificationHub::OpenStreams(const std::string& deviceId) const {
  std::lock_guard lock(mutex_);
  return std::count_if(streams_.begin(), streams_.end(),
                       [&](const auto& stream) { return stream->deviceId == deviceId; });
}

bool NotificationHub::WaitForStreams(const std::string& deviceId, std::size_t count,
                                     std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  // Counts here because OpenStreams would lock the mutex already held.
  return changed_.wait_for(lock, timeout, [&] {
    return static_cast<std::size_t>(
               std::count_if(streams_.begin(), streams_.end(),
                             [&](const auto& s) { return s->deviceId == deviceId; })) >= count;
  });
}

void NotificationHub::Drop(DropMode mode) {
  {
    std::lock_guard lock(mutex_);
    for (const auto& stream : streams_) {
      // Writers hold their own pointer to the stream, so the flag reaches them after the list is
      // cleared.
      stream->dropped = true;
      stream->mode = mode;
    }
    streams_.clear();
  }
  changed_.notify_all();
}

void NotificationHub::Shutdown() {
  {
    std::lock_guard lock(mutex_);
    shutdown_ = true;
  }
  changed_.notify_all();
}

bool NotificationHub::Next(const std::shared_ptr<Stream>& stream, std::string& text, bool& abort) {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, heartbeat_,
                    [&] { return shutdown_ || stream->dropped || !stream->pending.empty(); });
  // Tested before the queue, so text still pending when a stream ends is not sent. A shutdown
  // alone ends it cleanly.
  if (shutdown_ || stream->dropped) {
    abort = stream->dropped && stream->mode == DropMode::kAbort;
    return false;
  }
  if (stream->pending.empty()) {
    text = ":heartbeat\n";
    return true;
  }
  text.clear();
  // Everything queued goes out as one write, in the order it was queued.
  for (const std::string& part : stream->pending) text += part;
  stream->pending.clear();
  return true;
}

void NotificationHub::Remove(const std::shared_ptr<Stream>& stream) {
  {
    std::lock_guard lock(mutex_);
    std::erase(streams_, stream);
  }
  changed_.notify_all();
}

}  // namespace devserver

// The open notification streams of the stand-in server, by device: each stream is one streamed
// answer whose writer waits here for the device's events and sends them as "data:" lines, with a
// ":heartbeat" line whenever nothing else was sent for a heartbeat period. Publishing, dropping and
// counting may come from any thread; the HTTP server's worker threads run the writers.
#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tools/devserver/Fault.h"

namespace devserver {

class NotificationHub {
 public:
  NotificationHub(std::chrono::milliseconds heartbeat, std::function<void(const std::string&)> log);

  // Makes `response` the event stream of `deviceId`, open until it is dropped, the client goes
  // away or the hub shuts down.
  void Open(const std::string& deviceId, httplib::Response& response);

  // One event on every open stream of the device: an envelope with the next event id, the time
  // stamp `timestampMs`, the channel and the payload text. Gives the number of streams reached.
  std::size_t Publish(const std::string& deviceId, const std::string& channel,
                      const std::string& message, std::int64_t timestampMs);
  // Text written as it is on the device's streams (lines of the test's own choosing).
  std::size_t SendRaw(const std::string& deviceId, const std::string& text);

  std::size_t OpenStreams(const std::string& deviceId) const;
  // Whether the device has at least `count` open streams before `timeout` passes.
  bool WaitForStreams(const std::string& deviceId, std::size_t count,
                      std::chrono::milliseconds timeout) const;

  // Ends every open stream.
  void Drop(DropMode mode);
  // Ends every stream and refuses new ones' waits, for the server's stop.
  void Shutdown();

 private:
  struct Stream {
    std::string deviceId;
    std::deque<std::string> pending;
    bool dropped = false;
    DropMode mode = DropMode::kClose;
  };

  // The next text to write on `stream`, waiting up to a heartbeat; false when it ends.
  bool Next(const std::shared_ptr<Stream>& stream, std::string& text, bool& abort);
  void Remove(const std::shared_ptr<Stream>& stream);
  std::size_t Deliver(const std::string& deviceId, const std::string& text);

  const std::chrono::milliseconds heartbeat_;
  std::function<void(const std::string&)> log_;

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<std::shared_ptr<Stream>> streams_;
  std::int32_t nextId_ = 1;
  bool shutdown_ = false;
};

}  // namespace devserver

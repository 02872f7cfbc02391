// In-process HTTP servers for the tests on 127.0.0.1: a cpp-httplib server on a free port, and a
// raw socket server that records the bytes of each request and answers with a fixed text. Each
// runs its own listener thread until destroyed.
#pragma once

#include <httplib.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace backend::testing {

class TestServer {
 public:
  TestServer() {
    server.set_tcp_nodelay(true);
    // One request per connection: the server says "Connection: close", so a client never sends on
    // a connection that the server is closing at that moment (an empty reply under load), and
    // stopping never waits for a kept connection. The wait for a connection's first request keeps
    // its default: with none, a request that comes a few milliseconds after its connection gets
    // an empty reply.
    server.set_keep_alive_max_count(1);
    port_ = server.bind_to_any_port("127.0.0.1");
  }
  ~TestServer() { Stop(); }

  // Call after the handlers are registered.
  void Start() {
    thread_ = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();
  }
  void Stop() {
    server.stop();
    if (thread_.joinable()) thread_.join();
  }

  int Port() const { return port_; }
  std::string Origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

  httplib::Server server;

 private:
  int port_ = 0;
  std::thread thread_;
};

// Accepts connections one at a time, keeps each request's head and body bytes, and answers
// every request with `response`.
class RawServer {
 public:
  explicit RawServer(std::string response);
  ~RawServer();

  int Port() const { return port_; }
  std::string Origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::vector<std::string> Requests() const;

 private:
  void Run();
  std::string response_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
  std::thread thread_;
};

}  // namespace backend::testing

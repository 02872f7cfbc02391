// A scripted stand-in for the SDK's fake-server tests: one cpp-httplib server on 127.0.0.1 for the
// whole test program (the identity-server client is made once per process, on its first use),
// answering each method and path with the handler a test set and 404 otherwise, and recording
// every request. Streams feed an event-stream answer line by line until closed. Handlers run on
// the server's threads.
#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "backend/runtime/ServiceHosts.h"
#include "backend/sdk/IDefaults.h"
#include "backend/sdk/Keycloak.h"
#include "tests/backend/runtime/TestServer.h"

namespace sdktest {

struct Request {
  std::string method;
  std::string path;
  std::multimap<std::string, std::string> query;
  httplib::Headers headers;
  std::string body;

  std::string Header(const std::string& name) const {
    auto it = headers.find(name);
    return it == headers.end() ? "<none>" : it->second;
  }
  std::string Param(const std::string& name) const {
    auto it = query.find(name);
    return it == query.end() ? "<none>" : it->second;
  }
};

// Texts an event-stream answer writes as they are pushed; Close ends the answer.
class Stream {
 public:
  void Push(std::string text) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(text));
    cv_.notify_all();
  }
  void Close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    cv_.notify_all();
  }
  // The server side: writes until closed or until the client has gone.
  static void Serve(std::shared_ptr<Stream> stream, httplib::Response& response) {
    response.set_chunked_content_provider(
        "text/event-stream", [stream](size_t, httplib::DataSink& sink) {
          std::unique_lock lock(stream->mutex_);
          for (;;) {
            if (!stream->pending_.empty()) {
              std::string text = std::move(stream->pending_.front());
              stream->pending_.pop_front();
              lock.unlock();
              return sink.write(text.data(), text.size());
            }
            if (stream->closed_) {
              sink.done();
              return true;
            }
            if (!sink.is_writable()) return false;
            stream->cv_.wait_for(lock, std::chrono::milliseconds(20));
          }
        });
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<std::string> pending_;
  bool closed_ = false;
};

class FakeBackend {
 public:
  using Handler = std::function<void(const Request&, httplib::Response&)>;

  // The program's one fake server, with every host setting of the SDK pointed at it.
  static FakeBackend& Instance() {
    static FakeBackend backend;
    return backend;
  }

  void On(const std::string& method, const std::string& path, Handler handler) {
    std::lock_guard lock(mutex_);
    handlers_[method + " " + path] = std::move(handler);
  }
  // Forgets the handlers and the recorded requests.
  void Reset() {
    std::lock_guard lock(mutex_);
    handlers_.clear();
    requests_.clear();
  }
  std::vector<Request> Requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  std::vector<Request> RequestsTo(const std::string& path) {
    std::vector<Request> found;
    for (auto& r : Requests())
      if (r.path == path) found.push_back(r);
    return found;
  }
  // Waits until `count` requests have reached `path`.
  bool WaitForRequests(const std::string& path, size_t count,
                       std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    std::unique_lock lock(mutex_);
    return cv_.wait_for(lock, limit, [&] {
      size_t n = 0;
      for (auto& r : requests_) n += r.path == path ? 1 : 0;
      return n >= count;
    });
  }
  std::string Origin() const { return server_.Origin(); }

 private:
  FakeBackend() {
    auto serve = [this](const httplib::Request& in, httplib::Response& out) {
      Request request{in.method, in.path, {}, in.headers, in.body};
      for (const auto& [name, value] : in.params) request.query.emplace(name, value);
      Handler handler;
      {
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
        auto it = handlers_.find(in.method + " " + in.path);
        if (it != handlers_.end()) handler = it->second;
        cv_.notify_all();
      }
      if (handler) {
        handler(request, out);
      } else {
        out.status = 404;
      }
    };
    server_.server.Get(".*", serve);
    server_.server.Post(".*", serve);
    server_.server.Put(".*", serve);
    server_.Start();
    using backend::runtime::ServiceHosts;
    for (const char* setting :
         {"backend_user_host", "backend_activity_host", "backend_config_host", "backend_level_host",
          "backend_crosspromotion_host", "backend_tournament_host",
          Tarvo::TarvoApiClient::Keycloak::kHostSetting,
          Tarvo::TarvoApiClient::IDefaults::kTournamentNotificationHostSetting})
      ServiceHosts::Set(setting, server_.Origin());
  }

  backend::testing::TestServer server_;
  std::mutex mutex_;
  std::condition_variable cv_;
  std::map<std::string, Handler> handlers_;
  std::vector<Request> requests_;
};

}  // namespace sdktest

// Routes the stand-in server's requests to its operations, one name per operation, and does what
// every operation shares: acting out injected and random faults, the "X-GAME-ID" and bearer-token
// checks, the Spring-like error answers, the exchange log and the verbose lines. Handlers run on
// the HTTP server's worker threads, several at once; the router guards its own faults and log.
#pragma once

#include <httplib.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "json/Serializer.h"
#include "tools/devserver/Exchange.h"
#include "tools/devserver/Fault.h"
#include "tools/devserver/HttpError.h"

namespace devserver {

// Which headers an operation requires before its handler runs.
enum class Access {
  kOpen,              // none
  kGame,              // "X-GAME-ID"
  kGameAndUser,       // "X-GAME-ID" and a valid bearer token
  kGameOptionalUser,  // "X-GAME-ID"; a bearer token, when sent, must be valid
  kUser,              // a valid bearer token
};

// What a handler gets: the request, the game it came from and the token's user (empty when the
// operation takes no token or none was sent).
struct Call {
  const httplib::Request& request;
  std::string gameId;
  std::string userId;

  // The query parameter `name`; HttpError 400 when it is absent (an empty value is present).
  std::string Query(const std::string& name) const;
  // The route pattern's capture `index` (from 1).
  std::string Segment(std::size_t index) const { return request.matches[index].str(); }
};

struct Reply {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
  bool streamed = false;  // the response already carries a streamed answer
};

// The settings of every JSON text the server writes or reads: the services' member names, and
// members holding none left out.
inline constexpr json::Settings kWireJson{.naming = json::NamingPolicy::kCamelCase,
                                          .nulls = json::NullHandling::kIgnore};

template <class T>
Reply JsonReply(const T& value) {
  return {200, json::Serializer::Write(value, kWireJson)};
}

// The request body read as T; HttpError 400 with the reader's message when it does not read.
template <class T>
T ReadBody(const Call& call) {
  try {
    return json::Serializer::Read<T>(call.request.body, kWireJson);
  } catch (const std::exception& e) {
    throw HttpError(400, std::string("Unreadable request body: ") + e.what());
  }
}

class Router {
 public:
  // The user of a bearer token, or empty when the token is not valid now.
  using Authenticator = std::function<std::string(std::string_view token)>;
  using Handler = std::function<Reply(const Call&)>;
  // Sets up a streamed answer on the response.
  using StreamHandler = std::function<void(const Call&, httplib::Response&)>;

  // `log` receives the verbose lines (may be empty); `changed` runs after every exchange; `chaos`
  // draws faults for the calls that no injected fault takes.
  Router(httplib::Server& server, Authenticator authenticator,
         std::function<void(const std::string&)> log, std::function<void()> changed,
         Chaos chaos = {});

  // `method` is "GET", "POST", "PUT" or "DELETE"; `pattern` a regular expression of the path.
  void Add(const std::string& operation, const std::string& method, const std::string& pattern,
           Access access, Handler handler);
  void AddStream(const std::string& operation, const std::string& pattern, Access access,
                 StreamHandler handler);

  // std::invalid_argument for a name that no route carries.
  void InjectFault(std::string_view operation, Fault fault);
  void ClearFaults();

  std::vector<Exchange> Exchanges() const;
  void ClearExchanges();
  // Answers and records a request that no route took (or that the HTTP server refused).
  void Unrouted(const httplib::Request& request, httplib::Response& response);
  // Cuts short every fault's delay, now and from now on.
  void Shutdown();

  // A Spring-like error answer: status, reason, message and path.
  static Reply Error(int status, const std::string& message, const std::string& path);

 private:
  struct Route {
    std::string operation;
    Access access;
    Handler handler;
    StreamHandler stream;
  };

  void Serve(const Route& route, const httplib::Request& request, httplib::Response& response);
  // The answer of the header checks and the handler.
  Reply Answer(const Route& route, const httplib::Request& request, httplib::Response& response);
  // Whether a fault applies to this call; counts it down. Without one, chaos may draw one.
  bool TakeFault(const std::string& operation, Fault& fault);
  // A random fault for this call, or none; under the lock.
  bool DrawChaos(Fault& fault);
  void Record(const std::string& operation, const httplib::Request& request, const Reply& reply);

  static constexpr std::size_t kMaxExchanges = 10000;

  httplib::Server& server_;
  Authenticator authenticator_;
  std::function<void(const std::string&)> log_;
  std::function<void()> changed_;
  std::vector<std::unique_ptr<Route>> routes_;

  mutable std::mutex mutex_;
  std::condition_variable stopping_;
  bool shutdown_ = false;
  std::map<std::string, Fault, std::less<>> faults_;
  Chaos chaos_;
  std::mt19937 random_;
  std::deque<Exchange> exchanges_;
};

}  // namespace devserver

/*
 * Registers one closure per route with the HTTP server, each leading to Serve. Serve asks
 * TakeFault for an injected or random fault and waits out its delay, then cuts the connection,
 * gives the fault's error, or lets Answer check the headers and run the handler. Record then logs
 * and stores the outcome, also for requests that end in Unrouted. One mutex guards the faults, the
 * random generator, the exchange list and the shutdown flag, and it is free while a handler or
 * callback runs. The route list has no lock, so add routes before requests are served.
 */
#include "tools/devserver/Router.h"

#include <boost/json/serialize.hpp>
#include <cctype>

#include "backend/runtime/Guid.h"
#include "backend/runtime/http/ReasonPhrases.h"

namespace devserver {
namespace {

constexpr std::size_t kLoggedBody = 600;
constexpr const char* kStreamBody = "(event stream)";

// Cuts spaces and tabs at both ends: in "  ab " the first kept index is 2 and the last is 3, so
// two characters remain. Blank text gives an empty string, which Answer treats like a missing
// value.
std::string Trim(std::string_view text) {
  const std::size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string_view::npos) return {};
  const std::size_t end = text.find_last_not_of(" \t");
  return std::string(text.substr(begin, end - begin + 1));
}

std::string Shorten(const std::string& text, std::size_t limit) {
  return text.size() <= limit ? text : text.substr(0, limit) + "...";
}

// A credential's value cut to its first few characters: enough to tell tokens apart in the
// log, too little to use one. Looks for each name as a JSON member and as a form or query pair.
std::string Redact(std::string text) {
  constexpr std::size_t kKept = 8;
  for (const char* name : {"access_token", "refresh_token", "password", "token"}) {
    // Appended, not concatenated: g++ 12 warns falsely on "\"" + std::string(name) + ...
    const auto quoted = [name](const char* after) {
      std::string lead = "\"";
      lead += name;
      lead += after;
      return lead;
    };
    for (const std::string& lead : {quoted("\":\""), std::string(name) + "=", quoted("\": \"")}) {
      // Searching on from at + 1 finds repeated pairs too, and still works after the replacement
      // below has changed the text's length.
      for (std::size_t at = text.find(lead); at != std::string::npos;
           at = text.find(lead, at + 1)) {
        // "token=" inside "access_token=" is handled under the longer name.
        if (lead[0] != '"' && at > 0 &&
            (std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_'))
          continue;
        const std::size_t begin = at + lead.size();
        // A JSON value ends at its closing quote, a form or query value at a separator. With no
        // end in sight the value runs to the end of the text. A 12-character value keeps its first
        // 8 characters and then shows "...".
        const std::size_t end = text.find_first_of(lead[0] == '"' ? "\"" : "&# \n", begin);
        const std::size_t length = (end == std::string::npos ? text.size() : end) - begin;
        if (length > kKept) text.replace(begin + kKept, length - kKept, "...");
      }
    }
  }
  return text;
}

// The verbose lines of one exchange: the request line and status, the two headers that decide
// access, then the bodies.
std::string Describe(const Exchange& exchange) {
  std::string text = exchange.method + " " + Redact(exchange.target) + " -> " +
                     std::to_string(exchange.status) + "  [" + exchange.operation + "]";
  const std::string game = exchange.Header("X-GAME-ID");
  const std::string authorization = exchange.Header("Authorization");
  if (!game.empty() || !authorization.empty()) {
    // The scheme "Bearer " takes 7 of the 15 characters, which leaves 8 of the token, as many as
    // Redact keeps.
    text += "\n  X-GAME-ID: " + (game.empty() ? "-" : game) +
            "  Authorization: " + (authorization.empty() ? "-" : Shorten(authorization, 15));
  }
  if (!exchange.requestBody.empty())
    text += "\n  request: " + Shorten(Redact(exchange.requestBody), kLoggedBody);
  if (!exchange.responseBody.empty()) {
    text += "\n  answer: " + Shorten(Redact(exchange.responseBody), kLoggedBody);
  }
  return text;
}

}  // namespace

std::string Call::Query(const std::string& name) const {
  // The presence test is needed because get_param_value also gives an empty string for an absent
  // name. Answer turns the HttpError into a 400 reply.
  if (!request.has_param(name)) {
    throw HttpError(400, "Required request parameter '" + name + "' is not present");
  }
  return request.get_param_value(name);
}

Router::Router(httplib::Server& server, Authenticator authenticator,
               std::function<void(const std::string&)> log, std::function<void()> changed,
               Chaos chaos)
    : server_(server),
      authenticator_(std::move(authenticator)),
      log_(std::move(log)),
      changed_(std::move(changed)),
      chaos_(chaos),
      random_(chaos.seed) {}

void Router::Add(const std::string& operation, const std::string& method,
                 const std::string& pattern, Access access, Handler handler) {
  // The closures below keep a plain pointer to the Route. Holding it by unique_ptr keeps that
  // address fixed while routes_ grows. The closures also capture this, so the router must stay
  // alive as long as the server can call them.
  routes_.push_back(std::make_unique<Route>(Route{operation, access, std::move(handler), {}}));
  const Route* route = routes_.back().get();
  auto serve = [this, route](const httplib::Request& request, httplib::Response& response) {
    Serve(*route, request, response);
  };
  if (method == "GET") {
    server_.Get(pattern, serve);
  } else if (method == "POST") {
    server_.Post(pattern, serve);
  } else if (method == "PUT") {
    server_.Put(pattern, serve);
  } else if (method == "DELETE") {
    server_.Delete(pattern, serve);
  } else {
    throw std::invalid_argument("unsupported method " + method);
  }
}

void Router::AddStream(const std::string& operation, const std::string& pattern, Access access,
                       StreamHandler handler) {
  routes_.push_back(std::make_unique<Route>(Route{operation, access, {}, std::move(handler)}));
  const Route* route = routes_.back().get();
  server_.Get(pattern, [this, route](const httplib::Request& request, httplib::Response& response) {
    Serve(*route, request, response);
  });
}

void Router::InjectFault(std::string_view operation, Fault fault) {
  bool known = false;
  for (const auto& route : routes_) known = known || route->operation == operation;
  if (!known) throw std::invalid_argument("no operation named " + std::string(operation));
  // A count of 0 removes the operation's fault, and a new fault replaces the one set before,
  // including what was left of its count.
  std::lock_guard lock(mutex_);
  if (fault.times == 0) {
    faults_.erase(std::string(operation));
  } else {
    faults_[std::string(operation)] = std::move(fault);
  }
}

void Router::ClearFaults() {
  std::lock_guard lock(mutex_);
  faults_.clear();
}

std::vector<Exchange> Router::Exchanges() const {
  std::lock_guard lock(mutex_);
  return {exchanges_.begin(), exchanges_.end()};
}

void Router::ClearExchanges() {
  std::lock_guard lock(mutex_);
  exchanges_.clear();
}

void Router::Unrouted(const httplib::Request& request, httplib::Response& response) {
  // The server has already put the status on the response. It is read here to pick the message and
  // repeated in the JSON body, but not changed.
  const Reply reply =
      Error(response.status,
            response.status == 404 ? "No operation at " + request.method + " " + request.path
                                   : std::string("The request is malformed"),
            request.path);
  response.set_content(reply.body, reply.contentType);
  Record("(none)", request, reply);
}

void Router::Shutdown() {
  {
    // The flag is set under the mutex so that a Serve call between testing it and going to sleep
    // cannot miss the wake-up.
    std::lock_guard lock(mutex_);
    shutdown_ = true;
  }
  stopping_.notify_all();
}

Reply Router::Error(int status, const std::string& message, const std::string& path) {
  json::Object body;
  body["status"] = status;
  body["error"] = backend::http::ReasonPhrases::For(status);
  body["message"] = message;
  body["path"] = path;
  return {status, boost::json::serialize(body)};
}

void Router::Serve(const Route& route, const httplib::Request& request,
                   httplib::Response& response) {
  Fault fault;
  Reply reply;
  if (TakeFault(route.operation, fault)) {
    // The wait releases the mutex, so other requests go on meanwhile. It ends at the delay or at
    // Shutdown, whichever comes first, and a zero delay passes straight through. The lock's scope
    // closes before the handler runs.
    std::unique_lock lock(mutex_);
    stopping_.wait_for(lock, fault.delay, [this] { return shutdown_; });
  }
  if (fault.drop) {
    // Headers announce a body that never comes: the client sees the connection cut.
    response.status = 200;
    response.set_content_provider(
        1, "application/json", [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
    // Status 0 marks the dropped connection in the exchange list, since the client got no complete
    // answer.
    Record(route.operation, request, Reply{0, "(connection dropped)"});
    return;
  }
  // A fault with a status replaces the operation: the header checks and the handler are skipped,
  // so the store stays as it was. A fault with just a delay has status 0 and gets the real answer,
  // late.
  if (fault.status != 0) {
    reply = fault.body.empty()
                ? Error(fault.status, "Injected failure of " + route.operation, request.path)
                : Reply{fault.status, fault.body};
  } else {
    reply = Answer(route, request, response);
  }
  // A stream handler has set up the response itself, and writing a body here would overwrite it.
  if (!reply.streamed) {
    response.status = reply.status;
    response.set_content(reply.body, reply.contentType);
  }
  Record(route.operation, request, reply);
}

Reply Router::Answer(const Route& route, const httplib::Request& request,
                     httplib::Response& response) {
  Call call{request, {}, {}};
  try {
    // Three access kinds look at the token: kGameAndUser, kUser and kGameOptionalUser. The last
    // accepts a missing header and leaves userId empty, but a header with another scheme or a bad
    // token still gives 401. Under kOpen and kGame the header is ignored.
    if (route.access != Access::kOpen && route.access != Access::kGame) {
      const std::string authorization = request.get_header_value("Authorization");
      if (!authorization.empty()) {
        constexpr std::string_view kScheme = "Bearer ";
        if (authorization.starts_with(kScheme)) {
          call.userId = authenticator_(Trim(authorization.substr(kScheme.size())));
        }
        if (call.userId.empty()) throw HttpError(401, "Invalid or expired bearer token");
      } else if (route.access != Access::kGameOptionalUser) {
        throw HttpError(401, "Full authentication is required to access this resource");
      }
    }
    // Checked after the token, so a kGameAndUser request that lacks both headers gets 401, not
    // 400.
    if (route.access != Access::kOpen && route.access != Access::kUser) {
      call.gameId = Trim(request.get_header_value("X-GAME-ID"));
      if (call.gameId.empty()) throw HttpError(400, "Required header 'X-GAME-ID' is not present");
      if (!backend::runtime::Guid::TryParse(call.gameId)) {
        throw HttpError(400, "X-GAME-ID is not a game identifier: " + call.gameId);
      }
    }
    if (route.stream) {
      route.stream(call, response);
      // The body text is a label for the exchange list, and the last field tells Serve to leave
      // the response alone. If the stream handler throws instead, the client gets an ordinary
      // error reply.
      return {200, kStreamBody, "text/event-stream", true};
    }
    return route.handler(call);
  } catch (const HttpError& e) {
    return Error(e.Status(), e.what(), request.path);
  } catch (const std::exception& e) {
    return Error(500, e.what(), request.path);
  }
}

bool Router::TakeFault(const std::string& operation, Fault& fault) {
  std::lock_guard lock(mutex_);
  auto it = faults_.find(operation);
  if (it == faults_.end()) return DrawChaos(fault);
  // Copied before counting down, because the last use erases the entry. With times 2, the first
  // call leaves 1 and the second removes the fault. A negative count is not lowered and lasts
  // until it is replaced or cleared.
  fault = it->second;
  if (it->second.times > 0 && --it->second.times == 0) faults_.erase(it);
  return true;
}

bool Router::DrawChaos(Fault& fault) {
  // The statuses a failing server or its proxy gives.
  constexpr int kStatuses[] = {500, 502, 503, 504};
  // The draw lies in [0, 1), so a rate of 1 hits each call and 0.25 about one in four. A rate of 0
  // returns before drawing, which leaves the generator untouched. TakeFault already holds the
  // mutex, so it must not be locked again here.
  if (chaos_.rate <= 0 || std::uniform_real_distribution<>(0, 1)(random_) >= chaos_.rate) {
    return false;
  }
  switch (std::uniform_int_distribution<>(0, 2)(random_)) {
    case 0:
      fault.drop = true;
      break;
    case 1:
      fault.status = kStatuses[std::uniform_int_distribution<std::size_t>(0, 3)(random_)];
      break;
    default:
      fault.delay = std::chrono::milliseconds(
          std::uniform_int_distribution<std::int64_t>(0, chaos_.maxStall.count())(random_));
  }
  return true;
}

void Router::Record(const std::string& operation, const httplib::Request& request,
                    const Reply& reply) {
  Exchange exchange{operation,    request.method, request.target, {},
                    request.body, reply.status,   reply.body};
  for (const auto& [name, value] : request.headers) exchange.headers.emplace_back(name, value);
  // Called without the mutex and on the serving thread, so log lines of parallel requests can
  // arrive at the same time. It must come before the exchange is moved into the list.
  if (log_) log_(Describe(exchange));
  {
    std::lock_guard lock(mutex_);
    exchanges_.push_back(std::move(exchange));
    // Past the limit the oldest exchange goes: the 10001st pushes out the first.
    if (exchanges_.size() > kMaxExchanges) exchanges_.pop_front();
  }
  // Runs after the exchange is stored and the mutex is released, so the callback can call
  // Exchanges() without a deadlock and find the new entry.
  if (changed_) changed_();
}

}  // namespace devserver

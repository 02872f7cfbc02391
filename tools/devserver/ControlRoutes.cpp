/*
 * Turns plain HTTP requests into calls on the server object, so that its test controls can be
 * worked from outside the process. Each handler reads its query parameters, checks them and makes
 * one call, all inside a common wrapper that answers with a line of text or turns an exception
 * into a 400. Parameters are read before the call is made, so a rejected request changes nothing.
 */
#include "tools/devserver/ControlRoutes.h"

#include <charconv>
#include <functional>
#include <stdexcept>
#include <string>

#include "tools/devserver/DevServer.h"

namespace devserver {
namespace {

// A token answer that carries no tokens, for the "tokens=none" fault.
constexpr const char* kNoTokens = R"({"token_type":"Bearer","expires_in":300})";

// The fallback serves only an absent parameter. One that is present must be a number in full:
// "12x" parses as 12 but stops before the x and is refused, as are an empty value and one too
// large for a long long.
long long Number(const httplib::Request& request, const std::string& name, long long otherwise) {
  if (!request.has_param(name)) return otherwise;
  const std::string text = request.get_param_value(name);
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size())
    throw std::invalid_argument(name + " is not a whole number: " + text);
  return value;
}

// Runs `act`; its failure is a 400 with the reason as text.
void Control(httplib::Response& response, const std::function<std::string()>& act) {
  try {
    // `act` runs before the content is set, so when it throws, no success text has been written
    // and the catch block fills the answer alone.
    response.set_content(act() + "\n", "text/plain");
  } catch (const std::exception& e) {
    response.status = 400;
    response.set_content(std::string(e.what()) + "\n", "text/plain");
  }
}

}  // namespace

void AddControlRoutes(httplib::Server& http, DevServer& server) {
  // /_devserver/faults/<operation>?status=&body=&delay_ms=&drop=1&tokens=none&times=
  http.Post("/_devserver/faults/([^/]+)",
            [&server](const httplib::Request& request, httplib::Response& response) {
              Control(response, [&] {
                Fault fault;
                fault.status = static_cast<int>(Number(request, "status", 0));
                fault.body = request.get_param_value("body");
                fault.delay = std::chrono::milliseconds(Number(request, "delay_ms", 0));
                fault.drop = request.get_param_value("drop") == "1";
                fault.times = static_cast<int>(Number(request, "times", -1));
                // Read after status and body so that it overrides them: "status=503&tokens=none"
                // gives a 200 with the tokenless answer. Delay, drop and times still apply.
                if (request.get_param_value("tokens") == "none") {
                  fault.status = 200;
                  fault.body = kNoTokens;
                }
                // 0 is what a missing status leaves and must pass; otherwise 100 and 599 are the
                // outermost values accepted. The check stands before `InjectFault`, so a bad
                // status leaves the present faults as they were.
                if (fault.status != 0 && (fault.status < 100 || fault.status > 599))
                  throw std::invalid_argument("status must lie from 100 to 599");
                server.InjectFault(request.matches[1].str(), fault);
                return "fault set for " + request.matches[1].str();
              });
            });
  http.Delete("/_devserver/faults", [&server](const httplib::Request&, httplib::Response& r) {
    Control(r, [&] {
      server.ClearFaults();
      return std::string("faults cleared");
    });
  });
  // Lifetimes of the tokens issued from now on; 0 issues access tokens already expired.
  http.Post("/_devserver/tokens/lifetimes",
            [&server](const httplib::Request& request, httplib::Response& response) {
              Control(response, [&] {
                // Both lifetimes are set by each call, so a request with only "access_s=0" also
                // puts the refresh lifetime back to 1800 seconds.
                server.SetTokenLifetimes(std::chrono::seconds(Number(request, "access_s", 300)),
                                         std::chrono::seconds(Number(request, "refresh_s", 1800)));
                return std::string("lifetimes set");
              });
            });
  // The server's clock moves on past the access tokens' lifetime: every one issued so far is
  // refused from now on, while the refresh tokens still work.
  http.Post("/_devserver/tokens/expire",
            [&server](const httplib::Request& request, httplib::Response& response) {
              Control(response, [&] {
                // The default of 301 is one second more than the default access lifetime of 300.
                // Moves add up, so two default calls put the clock 602 seconds ahead. After
                // "access_s=600" a larger "by_s" is needed to pass the lifetime.
                server.AdvanceClock(std::chrono::seconds(Number(request, "by_s", 301)));
                return std::string("clock moved on");
              });
            });
  http.Post("/_devserver/tokens/revoke", [&server](const httplib::Request&, httplib::Response& r) {
    Control(r, [&] {
      server.RevokeRefreshTokens();
      return std::string("refresh tokens revoked");
    });
  });
  // The body is written as it is on the device's open streams.
  http.Post("/_devserver/streams/([^/]+)/raw",
            [&server](const httplib::Request& request, httplib::Response& response) {
              Control(response, [&] {
                // The count goes into the answer because reaching 0 streams is no error here: the
                // request still succeeds, and the text is the only sign that nobody was listening.
                const std::size_t reached = server.SendRaw(request.matches[1].str(), request.body);
                return "written to " + std::to_string(reached) + " stream(s)";
              });
            });
  // ?mode=close ends the answers; ?mode=abort cuts the connections.
  http.Post("/_devserver/streams/end",
            [&server](const httplib::Request& request, httplib::Response& response) {
              Control(response, [&] {
                const std::string mode = request.get_param_value("mode");
                // A missing mode reads as an empty string and means close; a misspelt one is
                // refused instead of quietly closing the streams.
                if (!mode.empty() && mode != "close" && mode != "abort")
                  throw std::invalid_argument("mode is close or abort");
                server.DropStreams(mode == "abort" ? DropMode::kAbort : DropMode::kClose);
                return std::string("streams ended");
              });
            });
}

}  // namespace devserver

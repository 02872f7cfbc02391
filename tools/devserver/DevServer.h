// The stand-in backend on 127.0.0.1: the identity server's token endpoint, the six REST services
// and the tournament notification stream, in memory, on one origin. Tests start it in-process on
// a free port; the program vantora-devserver runs it by hand. The server binds when constructed
// and serves on its own threads from Start to Stop; any thread may call the rest while it runs
// (state changes and reads take the server's lock). The server owns everything it holds.
//
//   devserver::DevServer server;              // a free port
//   server.Start();
//   server.UseForAllServices();               // the six packages' host settings -> Origin()
//   server.InjectFault("UserRestControllerApi.Create", {.status = 500, .times = 1});
//   server.Inspect([](const devserver::Store& s) { EXPECT_EQ(s.users.size(), 1u); });
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "backend/runtime/Guid.h"
#include "tools/devserver/Exchange.h"
#include "tools/devserver/Fault.h"
#include "tools/devserver/ServerOptions.h"
#include "tools/devserver/Store.h"

namespace devserver {

class DevServer {
 public:
  // Binds 127.0.0.1 on the options' port; std::runtime_error when it cannot.
  explicit DevServer(ServerOptions options = {});
  ~DevServer();
  DevServer(const DevServer&) = delete;
  DevServer& operator=(const DevServer&) = delete;

  // Returns once the server accepts requests; std::logic_error after Stop.
  void Start();
  // Ends the open streams and the waits of injected delays, then stops serving, for good.
  void Stop();

  int Port() const;
  std::string Origin() const;  // "http://127.0.0.1:<port>"
  const std::string& Realm() const;
  // Origin() + "/realms/<realm>/protocol/openid-connect/token"
  std::string TokenEndpoint() const;
  // The host of the notification service: the stream is "/v1.0.11/listen/<device id>" below it.
  std::string NotificationHost() const;  // "127.0.0.1:<port>"
  // Points the host settings of the six service packages at Origin().
  void UseForAllServices() const;

  // The server's clock is the system clock plus an offset: token expiry, event days and match
  // ends follow it. Moving it on also finishes the matches whose time is over.
  std::chrono::system_clock::time_point Now() const;
  void AdvanceClock(std::chrono::seconds by);
  // Lifetimes of tokens issued from now on; zero or negative issues tokens already expired.
  void SetTokenLifetimes(std::chrono::seconds access, std::chrono::seconds refresh);
  // Every refresh token issued so far stops working.
  void RevokeRefreshTokens();

  // `operation` is the endpoint class and operation ("TournamentRestControllerApi.JoinTournament"),
  // "IdentityServer.Token", "Notifications.Listen" or "CrossPromotion.Icon";
  // std::invalid_argument for any other name. A new fault replaces the operation's old one.
  void InjectFault(std::string_view operation, Fault fault);
  void ClearFaults();
  // Ends every open notification stream.
  void DropStreams(DropMode mode = DropMode::kClose);

  // Streams open for a device; a stream whose client went away counts until the server next
  // writes on it (at the latest one heartbeat later).
  std::size_t OpenStreams(const std::string& deviceId) const;
  bool WaitForStreams(const std::string& deviceId, std::size_t count,
                      std::chrono::milliseconds timeout) const;
  // An event on the device's streams with any channel and payload text; the number reached.
  std::size_t SendEvent(const std::string& deviceId, const std::string& channel,
                        const std::string& message);
  // Text written as it is on the device's streams ("event: x\n", ":heartbeat\n", ...).
  std::size_t SendRaw(const std::string& deviceId, const std::string& text);
  // Finishes a match now, with its "match-event"; false when no such match is unfinished.
  bool FinishMatch(const backend::runtime::Guid& matchId);

  // Every exchange served so far (the last ten thousand), in order.
  std::vector<Exchange> Exchanges() const;
  void ClearExchanges();
  // Runs `look` or `change` on the state under the server's lock; keep them short.
  void Inspect(const std::function<void(const Store&)>& look) const;
  void Modify(const std::function<void(Store&)>& change);
  // Whether `condition` holds of the state before `timeout` passes; tested again after every
  // exchange.
  bool WaitUntil(const std::function<bool(const Store&)>& condition,
                 std::chrono::milliseconds timeout) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace devserver

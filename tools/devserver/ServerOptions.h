// The settings of one stand-in backend server: where it listens, the identity server's realm and
// client, the token signing key and lifetimes, the stream's heartbeat and where each exchange is
// logged, and faults at random. A plain value, read by the server when it is made; lifetimes can
// also change later.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "tools/devserver/Fault.h"

namespace devserver {

struct ServerOptions {
  // A key of this stand-in alone; it protects nothing outside it.
  static constexpr const char* kDefaultSigningKey = "vantora-devserver-local-signing-key";

  int port = 0;  // 0: a free port
  std::string realm = "tarvo";
  std::string clientId = "login-client";
  std::string signingKey = kDefaultSigningKey;
  std::chrono::seconds accessTokenLifetime{300};
  std::chrono::seconds refreshTokenLifetime{1800};
  // A refresh token is spent by its first use (a new pair carries a new one); otherwise it works
  // until it expires or is revoked.
  bool singleUseRefreshTokens = true;
  std::chrono::milliseconds heartbeat{15000};
  // Serves the control routes under "/_devserver/" (faults, tokens, streams) for play by hand.
  bool controlRoutes = false;
  // Faults at random beside the injected ones; none by default.
  Chaos chaos = {};
  // Called with a few lines about each exchange, on the thread that served it; none: silent.
  std::function<void(const std::string&)> log = nullptr;
};

}  // namespace devserver

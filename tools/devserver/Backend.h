// What the stand-in server's operations share: the settings, the server's origin, the token
// signer, the notification streams, the server's clock (the system clock moved by a test's
// offset) and the Store behind its one lock. Handlers run on worker threads and take `mutex` to
// read or change `store`; `changed` is signalled after every exchange for tests that wait.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

#include "tools/devserver/HttpError.h"
#include "tools/devserver/NotificationHub.h"
#include "tools/devserver/ServerOptions.h"
#include "tools/devserver/Store.h"
#include "tools/devserver/TokenSigner.h"

namespace devserver {

struct Backend {
  Backend(ServerOptions serverOptions, std::string serverOrigin)
      : options(std::move(serverOptions)),
        origin(std::move(serverOrigin)),
        signer(options.signingKey),
        hub(options.heartbeat, options.log) {
    store.Seed(origin);
  }

  TimePoint Now() const {
    return std::chrono::system_clock::now() + std::chrono::seconds(clockOffset.load());
  }
  std::int64_t NowMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Now().time_since_epoch()).count();
  }

  // The user of a token the router accepted; under `mutex`.
  Tarvo::BUserApi::Model::User& UserOf(const std::string& userId) {
    Tarvo::BUserApi::Model::User* user = store.FindUser(userId);
    if (user == nullptr) throw HttpError(401, "The token's user no longer exists");
    return *user;
  }

  // The token lifetimes may change later, under `mutex`.
  ServerOptions options;
  const std::string origin;
  const TokenSigner signer;
  NotificationHub hub;
  std::atomic<std::int64_t> clockOffset{0};  // seconds

  mutable std::mutex mutex;
  std::condition_variable changed;
  Store store;
};

}  // namespace devserver

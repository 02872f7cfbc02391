/*
 * Binds a local port, wires the service routes to one shared backend and serves them from a
 * background thread. Construction binds and registers, so port and origin are known before Start,
 * which launches the listener and returns once it runs; Stop is final and also runs on
 * destruction. The remaining methods are for tests in the same process: they pass work to the
 * router or the notification hub, or reach the store under the backend's mutex. Changes made
 * through Modify and AdvanceClock wake the threads waiting in WaitUntil.
 */
#include "tools/devserver/DevServer.h"

#include <httplib.h>

#include <atomic>
#include <csignal>
#include <stdexcept>
#include <thread>

#include "backend/runtime/ServiceHosts.h"
#include "backend/runtime/packages/ActivityPackage.h"
#include "backend/runtime/packages/ConfigPackage.h"
#include "backend/runtime/packages/CrossPromotionPackage.h"
#include "backend/runtime/packages/LevelPackage.h"
#include "backend/runtime/packages/TournamentPackage.h"
#include "backend/runtime/packages/UserPackage.h"
#include "tools/devserver/ActivityRoutes.h"
#include "tools/devserver/Backend.h"
#include "tools/devserver/ConfigRoutes.h"
#include "tools/devserver/ControlRoutes.h"
#include "tools/devserver/CrossPromotionRoutes.h"
#include "tools/devserver/IdentityRoutes.h"
#include "tools/devserver/LevelRoutes.h"
#include "tools/devserver/Router.h"
#include "tools/devserver/TournamentRoutes.h"
#include "tools/devserver/UserRoutes.h"

namespace devserver {
namespace {

// Enough workers for several open streams beside the REST calls.
constexpr std::size_t kWorkers = 32;

}  // namespace

// Members are destroyed in reverse order, so the thread must have been joined by Stop before this
// goes: destroying a joinable std::thread ends the process. `stopped` is a plain bool, so Start
// and Stop must not run at the same time on different threads.
struct DevServer::Impl {
  explicit Impl(ServerOptions options);

  httplib::Server server;
  int port = 0;
  std::unique_ptr<Backend> backend;
  std::unique_ptr<Router> router;
  std::thread thread;
  std::atomic<bool> listenEnded{false};
  bool stopped = false;
};

DevServer::Impl::Impl(ServerOptions options) {
  // A client that goes away while a stream is written must not end the process.
  std::signal(SIGPIPE, SIG_IGN);
  server.set_tcp_nodelay(true);
  // One request per connection, so a client never sends on a connection being closed and
  // stopping never waits for a kept connection. The wait for a connection's request keeps its
  // default: with none, a request that comes a few milliseconds after its connection (a loaded
  // machine) gets an empty reply.
  server.set_keep_alive_max_count(1);
  // httplib takes ownership of the pool returned here. An open stream keeps its worker busy for as
  // long as it lasts.
  server.new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
  // Port 0 lets the system pick a free port. A requested port that is taken leaves `port` at 0,
  // and a failed automatic choice gives a negative value, so the one check below covers both.
  if (options.port == 0) {
    port = server.bind_to_any_port("127.0.0.1");
  } else if (server.bind_to_port("127.0.0.1", options.port)) {
    port = options.port;
  }
  if (port <= 0) {
    throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(options.port));
  }
  backend = std::make_unique<Backend>(options, "http://127.0.0.1:" + std::to_string(port));
  Backend& b = *backend;
  router = std::make_unique<Router>(
      server, [&b](std::string_view token) { return AuthenticateBearer(b, token); }, options.log,
      [&b] { b.changed.notify_all(); }, options.chaos);

  AddIdentityRoutes(*router, b);
  AddUserRoutes(*router, b);
  AddActivityRoutes(*router, b);
  AddConfigRoutes(*router, b);
  AddLevelRoutes(*router, b);
  AddCrossPromotionRoutes(*router, b);
  AddTournamentRoutes(*router, b);
  router->AddStream("Notifications.Listen", "/v1\\.0\\.11/listen/([^/]*)", Access::kUser,
                    [&b](const Call& call, httplib::Response& response) {
                      b.hub.Open(call.Segment(1), response);
                    });
  Router& r = *router;
  // httplib also calls this for error answers that a handler wrote itself. Those have a body and
  // pass unchanged; an empty body marks a request that no handler answered.
  server.set_error_handler([&r](const httplib::Request& request, httplib::Response& response) {
    if (response.body.empty()) r.Unrouted(request, response);
  });
}

DevServer::DevServer(ServerOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {
  // Done here because these routes need the DevServer, which `Impl` does not know. The setting is
  // read from the backend's copy, as `options` has been moved from.
  if (impl_->backend->options.controlRoutes) AddControlRoutes(impl_->server, *this);
}

DevServer::~DevServer() { Stop(); }

void DevServer::Start() {
  // Checked before the thread, which is no longer joinable after Stop and would let a second
  // listener start. Calling Start again on a running server does nothing.
  if (impl_->stopped) throw std::logic_error("a stopped server does not start again");
  if (impl_->thread.joinable()) return;
  impl_->thread = std::thread([this] {
    impl_->server.listen_after_bind();
    // `listen_after_bind` blocks until the server stops or fails. The flag lets the loop below
    // give up on a listener that ended before it was seen running, where it would otherwise spin
    // forever.
    impl_->listenEnded = true;
  });
  while (!impl_->server.is_running()) {
    if (impl_->listenEnded) throw std::runtime_error("cannot serve on " + Origin());
    std::this_thread::yield();
  }
}

void DevServer::Stop() {
  // The hub is shut down before the join, because the listener thread returns only when its
  // workers have finished and an open stream occupies one. A second call finds no joinable thread,
  // so an explicit Stop followed by the destructor is fine.
  impl_->stopped = true;
  impl_->backend->hub.Shutdown();
  impl_->router->Shutdown();
  impl_->server.stop();
  if (impl_->thread.joinable()) impl_->thread.join();
}

int DevServer::Port() const { return impl_->port; }

std::string DevServer::Origin() const { return impl_->backend->origin; }

const std::string& DevServer::Realm() const { return impl_->backend->options.realm; }

std::string DevServer::TokenEndpoint() const {
  return Origin() + "/realms/" + Realm() + "/protocol/openid-connect/token";
}

// Host and port without a scheme, unlike `Origin`.
std::string DevServer::NotificationHost() const { return "127.0.0.1:" + std::to_string(Port()); }

void DevServer::UseForAllServices() const {
  using backend::runtime::ServiceHosts;
  for (const char* setting : {Tarvo::BActivityApi::Client::Package::kHostSetting,
                              Tarvo::BConfigApi::Client::Package::kHostSetting,
                              Tarvo::BCrossPromotionApi::Client::Package::kHostSetting,
                              Tarvo::BLevelApi::Client::Package::kHostSetting,
                              Tarvo::BTournamentApi::Client::Package::kHostSetting,
                              Tarvo::BUserApi::Client::Package::kHostSetting}) {
    ServiceHosts::Set(setting, Origin());
  }
}

std::chrono::system_clock::time_point DevServer::Now() const { return impl_->backend->Now(); }

void DevServer::AdvanceClock(std::chrono::seconds by) {
  Backend& backend = *impl_->backend;
  // The offset is atomic and needs no lock. It moves first, so that matches are judged by the new
  // time, and it accumulates: 301 and then 60 seconds make 361.
  backend.clockOffset += by.count();
  {
    std::lock_guard lock(backend.mutex);
    FinishDueMatches(backend);
  }
  backend.changed.notify_all();
}

void DevServer::SetTokenLifetimes(std::chrono::seconds access, std::chrono::seconds refresh) {
  std::lock_guard lock(impl_->backend->mutex);
  impl_->backend->options.accessTokenLifetime = access;
  impl_->backend->options.refreshTokenLifetime = refresh;
}

void DevServer::RevokeRefreshTokens() {
  Modify([](Store& store) {
    // Marks the grants present now instead of erasing them; a grant added later is not affected.
    for (auto& [id, grant] : store.refreshGrants) grant.spent = true;
  });
}

void DevServer::InjectFault(std::string_view operation, Fault fault) {
  impl_->router->InjectFault(operation, std::move(fault));
}

void DevServer::ClearFaults() { impl_->router->ClearFaults(); }

void DevServer::DropStreams(DropMode mode) { impl_->backend->hub.Drop(mode); }

std::size_t DevServer::OpenStreams(const std::string& deviceId) const {
  return impl_->backend->hub.OpenStreams(deviceId);
}

bool DevServer::WaitForStreams(const std::string& deviceId, std::size_t count,
                               std::chrono::milliseconds timeout) const {
  return impl_->backend->hub.WaitForStreams(deviceId, count, timeout);
}

std::size_t DevServer::SendEvent(const std::string& deviceId, const std::string& channel,
                                 const std::string& message) {
  return impl_->backend->hub.Publish(deviceId, channel, message, impl_->backend->NowMs());
}

std::size_t DevServer::SendRaw(const std::string& deviceId, const std::string& text) {
  return impl_->backend->hub.SendRaw(deviceId, text);
}

bool DevServer::FinishMatch(const backend::runtime::Guid& matchId) {
  std::lock_guard lock(impl_->backend->mutex);
  // Qualified because the member of the same name would otherwise hide the free function.
  return devserver::FinishMatch(*impl_->backend, matchId);
}

std::vector<Exchange> DevServer::Exchanges() const { return impl_->router->Exchanges(); }

void DevServer::ClearExchanges() { impl_->router->ClearExchanges(); }

// `look` runs with the mutex held, so it must not call back into methods that lock it, such as
// Inspect, Modify or WaitUntil. References to the store must not be kept after it returns, when
// the lock no longer protects them.
void DevServer::Inspect(const std::function<void(const Store&)>& look) const {
  std::lock_guard lock(impl_->backend->mutex);
  look(impl_->backend->store);
}

void DevServer::Modify(const std::function<void(Store&)>& change) {
  {
    std::lock_guard lock(impl_->backend->mutex);
    change(impl_->backend->store);
  }
  // Notified after the lock is released, so a woken waiter can take it at once.
  impl_->backend->changed.notify_all();
}

bool DevServer::WaitUntil(const std::function<bool(const Store&)>& condition,
                          std::chrono::milliseconds timeout) const {
  Backend& backend = *impl_->backend;
  std::unique_lock lock(backend.mutex);
  // The condition is tested under the lock, before the first wait, after each wake-up and once
  // more at the timeout, and its last value is returned. Time passing wakes nobody, so a condition
  // that depends on the clock alone is not noticed until the next notification or the timeout.
  return backend.changed.wait_for(lock, timeout, [&] { return condition(backend.store); });
}

}  // namespace devserver

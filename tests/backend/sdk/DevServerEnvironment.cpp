#include "tests/backend/sdk/DevServerEnvironment.h"

#include "backend/runtime/ServiceHosts.h"

namespace sdktest {
namespace {

devserver::DevServer* server = nullptr;

// Stops the server before the program's static objects are destroyed: requests that the SDK
// never awaits (activity records) may still be in a server thread when the last test ends.
class StopServer : public ::testing::Environment {
 public:
  void TearDown() override {
    if (server) server->Stop();
  }
};

[[maybe_unused]] const ::testing::Environment* const kStopServer =
    ::testing::AddGlobalTestEnvironment(new StopServer);

}  // namespace

devserver::DevServer& Server() {
  if (!server) {
    server = new devserver::DevServer();
    server->Start();
    server->UseForAllServices();
    backend::runtime::ServiceHosts::Set(Tarvo::TarvoApiClient::Keycloak::kHostSetting,
                                        server->Origin());
    // Short enough for a test to wait out a grant that times out.
    backend::runtime::ServiceHosts::Set(Tarvo::TarvoApiClient::Keycloak::kTimeoutSetting, "1000");
    backend::runtime::ServiceHosts::Set(
        Tarvo::TarvoApiClient::IDefaults::kTournamentNotificationHostSetting,
        "http://" + server->NotificationHost());
  }
  return *server;
}

}  // namespace sdktest

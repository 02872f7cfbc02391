// The client of the identity server's OpenID Connect token endpoint of one realm: the password
// grant (once per new anonymous user) and the refresh-token grant. One instance per process,
// made on first use under a lock from four settings read then: the server's origin, the realm,
// the public client's identifier (no client secret is sent) and the grants' time-out. Any thread
// may call; grants may run at once over the instance's one HTTP client. Their tasks complete on a
// worker thread, so a caller that waits for one never needs the main thread. The instance keeps no
// tokens.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "async/Task.h"
#include "backend/runtime/http/HttpClient.h"
#include "backend/sdk/TokenData.h"

namespace Tarvo::TarvoApiClient {

class Keycloak {
 public:
  static constexpr const char* kHostSetting = "backend_identity_host";
  static constexpr const char* kDefaultHost = "identity.backend.vantora.invalid";
  static constexpr const char* kRealmSetting = "backend_identity_realm";
  static constexpr const char* kDefaultRealm = "tarvo";
  static constexpr const char* kClientIdSetting = "backend_identity_client_id";
  static constexpr const char* kDefaultClientId = "login-client";
  // How long a grant may take before it fails as timed out (the HTTP client's own default).
  static constexpr const char* kTimeoutSetting = "backend_identity_timeout_ms";
  static constexpr const char* kDefaultTimeoutMs = "100000";

  // The one instance; a base URL that does not parse fails every call and leaves it unmade.
  static Keycloak& Instance();

  // The password grant.
  async::Task<TokenData> AuthenticateAsync(const std::string& username,
                                           const std::string& password);
  // The refresh-token grant; an empty token fails the task and sends nothing.
  async::Task<TokenData> RefreshAccessTokenAsync(const std::optional<std::string>& refreshToken);

 private:
  using Form = std::vector<std::pair<std::string, std::string>>;

  Keycloak(const std::string& baseUrl, const std::string& realm, std::string clientId,
           std::chrono::milliseconds timeout);
  // POSTs the form; fails with KeycloakException for a status outside 200 to 299 or no body.
  async::Task<TokenData> ExecuteTokenRequestAsync(Form form);

  std::string tokenEndpoint_;
  std::string clientId_;
  std::shared_ptr<backend::http::HttpClient> client_;

  static std::atomic<Keycloak*> instance_;
  static std::mutex lock_;
};

}  // namespace Tarvo::TarvoApiClient

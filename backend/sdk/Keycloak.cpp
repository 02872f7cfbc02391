/*
 * Trades a password or a refresh token for new tokens by posting a form to one realm's token
 * endpoint. The two public grants only assemble their form fields; ExecuteTokenRequestAsync sends
 * them and checks the answer in order: status, body, then the parsed access token. The single
 * instance fixes its endpoint, client identifier and time-out when it is made, so later changes to
 * those settings have no effect on it.
 */
#include "backend/sdk/Keycloak.h"

#include "backend/runtime/Errors.h"
#include "backend/runtime/ServiceHosts.h"
#include "backend/runtime/http/HttpContent.h"
#include "backend/runtime/http/HttpMethod.h"
#include "backend/runtime/http/HttpRequestMessage.h"
#include "backend/runtime/http/Uri.h"
#include "backend/sdk/Errors.h"
#include "backend/sdk/HttpStatusNames.h"
#include "backend/sdk/IDefaults.h"

namespace Tarvo::TarvoApiClient {

using backend::runtime::ServiceHosts;

std::atomic<Keycloak*> Keycloak::instance_{nullptr};
std::mutex Keycloak::lock_;

Keycloak& Keycloak::Instance() {
  // Pairs with the release store below: a thread that sees the pointer also sees the finished
  // object, so calls after the first need no lock.
  if (Keycloak* existing = instance_.load(std::memory_order_acquire)) return *existing;
  std::lock_guard lock(lock_);
  // Checked again under the lock, as another thread may have made the instance since the first
  // load; relaxed is enough here because the mutex orders these accesses. If construction throws,
  // nothing is stored and the next call tries again.
  if (instance_.load(std::memory_order_relaxed) == nullptr) {
    // Lives to the end of the process, as grants may still run when static objects go.
    instance_.store(new Keycloak(ServiceHosts::Origin(kHostSetting, kDefaultHost),
                                 ServiceHosts::Text(kRealmSetting, kDefaultRealm),
                                 ServiceHosts::Text(kClientIdSetting, kDefaultClientId),
                                 std::chrono::milliseconds(IDefaults::PositiveSetting(
                                     kTimeoutSetting, kDefaultTimeoutMs))),
                    std::memory_order_release);
  }
  return *instance_.load(std::memory_order_relaxed);
}

Keycloak::Keycloak(const std::string& baseUrl, const std::string& realm, std::string clientId,
                   std::chrono::milliseconds timeout)
    : clientId_(std::move(clientId)) {
  // The parsed value is not used afterwards; building it makes a bad base URL throw here instead
  // of at the first grant.
  const backend::http::Uri base(baseUrl);
  tokenEndpoint_ = baseUrl + "/realms/" + realm + "/protocol/openid-connect/token";
  client_ = std::make_shared<backend::http::HttpClient>();
  client_->SetTimeout(timeout);
}

async::Task<TokenData> Keycloak::AuthenticateAsync(const std::string& username,
                                                   const std::string& password) {
  return ExecuteTokenRequestAsync({{"grant_type", "password"},
                                   {"client_id", clientId_},
                                   {"username", username},
                                   {"password", password}});
}

async::Task<TokenData> Keycloak::RefreshAccessTokenAsync(
    const std::optional<std::string>& refreshToken) {
  if (!refreshToken || refreshToken->empty()) {
    // Reported through the returned task rather than thrown, so callers meet it where they meet a
    // failed grant.
    return async::FromError<TokenData>(std::make_exception_ptr(
        backend::runtime::ArgumentError("refreshToken cannot be null or empty", "refreshToken")));
  }
  return ExecuteTokenRequestAsync({{"grant_type", "refresh_token"},
                                   {"client_id", clientId_},
                                   {"refresh_token", *refreshToken}});
}

async::Task<TokenData> Keycloak::ExecuteTokenRequestAsync(Form form) {
  auto request = std::make_shared<backend::http::HttpRequestMessage>(
      backend::http::HttpMethod::Post(), backend::http::Uri(tokenEndpoint_));
  request->Content = backend::http::HttpContent::FormUrlEncoded(form);
  auto send = client_->SendAsync(std::move(request));
  backend::http::HttpResponseMessage response = co_await send;
  // Tested before the body, so that an error answer without a body is still reported by its status
  // code.
  if (!response.IsSuccessStatusCode())
    throw KeycloakException(
        "Request failed. Status code: " + HttpStatusNames::Name(response.StatusCode),
        response.StatusCode);
  if (!response.Content || response.Content->Body.empty())
    throw KeycloakException("Response content is empty");
  TokenData tokens = TokenData::FromJson(response.Content->Body);
  // Stored, a pair without an access token would count as a logout that nobody asked for.
  if (tokens.AccessToken.value_or("").empty())
    throw KeycloakException("Response has no access token");
  co_return tokens;
}

}  // namespace Tarvo::TarvoApiClient

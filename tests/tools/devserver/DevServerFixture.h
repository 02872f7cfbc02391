// A started stand-in backend for the tests, the six service hosts pointed at it, and the helpers
// the tests share: endpoints over the configuration the SDK builds (a game identifier as the
// "X-GAME-ID" prefix, a bearer token), token requests through the runtime's HTTP client, and a
// new player (a created user and its token pair). Test-thread use only.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "backend/runtime/ApiException.h"
#include "backend/runtime/http/HttpClient.h"
#include "backend/services/user/UserRestControllerApi.h"
#include "json/Serializer.h"
#include "tools/devserver/DevServer.h"
#include "tools/devserver/TokenSigner.h"

namespace devserver::testing {

inline constexpr const char* kGame = "6a7b8c9d-0e1f-4a2b-8c3d-4e5f6a7b8c9d";

// A token pair as the token endpoint answers it.
struct Player {
  Tarvo::BUserApi::Model::User user;
  std::string access;
  std::string refresh;
};

class DevServerTest : public ::testing::Test {
 protected:
  explicit DevServerTest(ServerOptions options = {}) : server_(std::move(options)) {
    server_.Start();
    server_.UseForAllServices();
  }

  // An endpoint of class E as the SDK builds it; an empty game sends no "X-GAME-ID".
  template <class E>
  static std::unique_ptr<E> Api(
      const std::string& token, const std::string& game = kGame,
      const std::function<void(typename E::PackageConfiguration&)>& adjust = nullptr) {
    auto configuration = std::make_shared<typename E::PackageConfiguration>();
    configuration->SetAccessToken(token);
    if (!game.empty()) configuration->AddApiKeyPrefix("X-GAME-ID", game);
    if (adjust) adjust(*configuration);
    return std::make_unique<E>(
        std::shared_ptr<const typename E::PackageConfiguration>(configuration));
  }

  // The status of the API error `call` raises; 0 when it succeeds.
  static int StatusOf(const std::function<void()>& call) {
    try {
      call();
    } catch (const backend::runtime::ApiExceptionBase& e) {
      return e.ErrorCode();
    }
    return 0;
  }

  // The token endpoint's answer to a form of `fields`.
  backend::http::HttpResponseMessage TokenRequest(
      const std::vector<std::pair<std::string, std::string>>& fields,
      const std::string& endpoint = {}) {
    auto request = std::make_shared<backend::http::HttpRequestMessage>(
        backend::http::HttpMethod::Post(),
        backend::http::Uri(endpoint.empty() ? server_.TokenEndpoint() : endpoint));
    request->Content = backend::http::HttpContent::FormUrlEncoded(fields);
    return http_.Send(request);
  }

  static json::Object Body(const backend::http::HttpResponseMessage& response) {
    return json::Serializer::Parse(response.Content ? response.Content->Body : "null").as_object();
  }

  // The password grant for `login`: its answer's body, checked to be a success.
  json::Object PasswordGrant(const std::string& login, const std::string& password) {
    const auto response = TokenRequest({{"grant_type", "password"},
                                        {"client_id", "login-client"},
                                        {"username", login},
                                        {"password", password}});
    EXPECT_EQ(response.StatusCode, 200);
    return Body(response);
  }

  // A user created for `deviceId` through the user service, and its token pair from the password
  // grant with the device identifier as user name and password, as the SDK's login does.
  Player NewPlayer(const std::string& deviceId) {
    auto created =
        Api<Tarvo::BUserApi::Api::UserRestControllerApi>("")->Create(deviceId, "ad-" + deviceId);
    const json::Object tokens = PasswordGrant(*created->DeviceId, *created->DeviceId);
    return {*created, std::string(tokens.at("access_token").as_string()),
            std::string(tokens.at("refresh_token").as_string())};
  }

  // The payload of a token, read without checking its signature.
  static json::Object Claims(const std::string& token) {
    const std::size_t first = token.find('.');
    const std::size_t second = token.find('.', first + 1);
    const auto payload = TokenSigner::Base64UrlDecode(token.substr(first + 1, second - first - 1));
    return json::Serializer::Parse(payload.value_or("null")).as_object();
  }

  DevServer server_;
  backend::http::HttpClient http_;
};

}  // namespace devserver::testing

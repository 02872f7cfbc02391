#include <gtest/gtest.h>

#include <thread>

#include "backend/runtime/Errors.h"
#include "backend/sdk/Errors.h"
#include "backend/sdk/Keycloak.h"
#include "json/Error.h"
#include "tests/backend/sdk/FakeBackend.h"

namespace {

using Tarvo::TarvoApiClient::Keycloak;
using Tarvo::TarvoApiClient::KeycloakException;
using Tarvo::TarvoApiClient::TokenData;
using namespace sdktest;

constexpr const char* kTokenPath = "/realms/tarvo/protocol/openid-connect/token";

class KeycloakClient : public ::testing::Test {
 protected:
  void SetUp() override { FakeBackend::Instance().Reset(); }
  void Answer(int status, std::string body) {
    FakeBackend::Instance().On("POST", kTokenPath,
                               [status, body](const Request&, httplib::Response& response) {
                                 response.status = status;
                                 if (!body.empty()) response.set_content(body, "application/json");
                               });
  }
  static std::string FailureOf(const async::Task<TokenData>& task) {
    try {
      task.Get();
    } catch (const std::exception& e) {
      return e.what();
    }
    return "no error";
  }
};

TEST_F(KeycloakClient, ThePasswordGrantPostsFourPairsToTheRealmsTokenEndpoint) {
  Answer(200, R"({"access_token":"A","expires_in":300,"refresh_token":"R","token_type":"Bearer"})");
  TokenData pair = Keycloak::Instance().AuthenticateAsync("dev ice+1", "dev ice+1").Get();
  EXPECT_EQ(pair.AccessToken, "A");
  EXPECT_EQ(pair.RefreshToken, "R");
  auto requests = FakeBackend::Instance().RequestsTo(kTokenPath);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].body,
            "grant_type=password&client_id=login-client&username=dev+ice%2B1&password=dev+ice%2B1");
  EXPECT_EQ(requests[0].Header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(requests[0].Header("Authorization"), "<none>");
}

TEST_F(KeycloakClient, TheRefreshGrantEscapesTheTokenAndTheServerReadsItBack) {
  std::string received;
  FakeBackend::Instance().On("POST", kTokenPath, [&](const Request& request, httplib::Response& r) {
    httplib::Params form;
    httplib::detail::parse_query_text(request.body, form);
    received = form.find("refresh_token")->second;
    r.set_content(R"({"access_token":"A2","refresh_token":"R2"})", "application/json");
  });
  TokenData pair = Keycloak::Instance().RefreshAccessTokenAsync("a+b/c=d").Get();
  EXPECT_EQ(pair.AccessToken, "A2");
  EXPECT_EQ(received, "a+b/c=d");
  EXPECT_EQ(FakeBackend::Instance().RequestsTo(kTokenPath)[0].body,
            "grant_type=refresh_token&client_id=login-client&refresh_token=a%2Bb%2Fc%3Dd");
}

TEST_F(KeycloakClient, FailuresArriveThroughTheTask) {
  auto empty = Keycloak::Instance().RefreshAccessTokenAsync("");
  EXPECT_EQ(FailureOf(empty), "refreshToken cannot be null or empty");
  EXPECT_THROW(empty.Get(), backend::runtime::ArgumentError);
  EXPECT_TRUE(FakeBackend::Instance().Requests().empty());

  Answer(401, R"({"error":"invalid_grant"})");
  auto refused = Keycloak::Instance().AuthenticateAsync("d", "d");
  EXPECT_EQ(FailureOf(refused), "Request failed. Status code: Unauthorized");
  EXPECT_THROW(refused.Get(), KeycloakException);
  Answer(400, "");
  EXPECT_EQ(FailureOf(Keycloak::Instance().AuthenticateAsync("d", "d")),
            "Request failed. Status code: BadRequest");
  Answer(200, "");
  EXPECT_EQ(FailureOf(Keycloak::Instance().AuthenticateAsync("d", "d")),
            "Response content is empty");
  Answer(200, "<html>");
  EXPECT_THROW(Keycloak::Instance().AuthenticateAsync("d", "d").Get(), json::Error);
  // No tokens in the answer: an empty pair, which the caller stores.
  Answer(200, "null");
  TokenData none = Keycloak::Instance().AuthenticateAsync("d", "d").Get();
  EXPECT_EQ(none.AccessToken, "");
  EXPECT_EQ(none.RefreshToken, "");
}

TEST_F(KeycloakClient, OneInstanceForEveryThread) {
  std::vector<Keycloak*> seen(8);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < seen.size(); ++i)
    threads.emplace_back([&seen, i] { seen[i] = &Keycloak::Instance(); });
  for (auto& t : threads) t.join();
  for (Keycloak* k : seen) EXPECT_EQ(k, &Keycloak::Instance());
}

}  // namespace

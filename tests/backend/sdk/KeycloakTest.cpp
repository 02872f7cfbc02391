/*
 * Fixes the exact form posts that the identity-server client sends for its password and refresh
 * grants, and the failures it reports. Each test scripts the token endpoint of FakeBackend, starts
 * a grant, and waits on the returned task, which delivers either the token pair or the exception.
 * Client and server are both shared by the whole program, so only the scripted answers and
 * recorded requests are reset between tests.
 */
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
  // This also puts the server's address into the host settings before the client is first used.
  // The client is made once, so the order matters.
  void SetUp() override { FakeBackend::Instance().Reset(); }
  void Answer(int status, std::string body) {
    // A second call replaces the first answer. Status and body are captured by value because the
    // handler runs later, on a server thread.
    FakeBackend::Instance().On("POST", kTokenPath,
                               [status, body](const Request&, httplib::Response& response) {
                                 response.status = status;
                                 if (!body.empty()) response.set_content(body, "application/json");
                               });
  }
  // Turns the outcome into text for comparison. The task can be asked again afterwards and throws
  // the same failure, which the tests use to check its type.
  static std::string FailureOf(const async::Task<TokenData>& task) {
    try {
      task.Get();
    } catch (const std::exception& e) {
      return e.what();
    }
    // Returned rather than asserted, so a grant that wrongly succeeds shows up as a mismatch in
    // the caller.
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
  // The raw body is compared, so the order of the pairs counts too. In "dev ice+1" the space
  // becomes "+" and the plus "%2B".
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
    // Written before the answer goes out and read only after Get has returned. The field must be
    // present, as the iterator isn't tested.
    received = form.find("refresh_token")->second;
    r.set_content(R"({"access_token":"A2","refresh_token":"R2"})", "application/json");
  });
  TokenData pair = Keycloak::Instance().RefreshAccessTokenAsync("a+b/c=d").Get();
  EXPECT_EQ(pair.AccessToken, "A2");
  EXPECT_EQ(received, "a+b/c=d");
  // A bare "+" would be read back as a space and change the token, hence "%2B".
  EXPECT_EQ(FakeBackend::Instance().RequestsTo(kTokenPath)[0].body,
            "grant_type=refresh_token&client_id=login-client&refresh_token=a%2Bb%2Fc%3Dd");
}

TEST_F(KeycloakClient, FailuresArriveThroughTheTask) {
  // The call itself doesn't throw: even a bad argument is reported by the task, and no request is
  // sent.
  auto empty = Keycloak::Instance().RefreshAccessTokenAsync("");
  EXPECT_EQ(FailureOf(empty), "refreshToken cannot be null or empty");
  EXPECT_THROW(empty.Get(), backend::runtime::ArgumentError);
  EXPECT_TRUE(FakeBackend::Instance().Requests().empty());

  struct Case {
    int status;
    std::string body;
    std::string message;
    int carried;  // the status the failure carries
  };
  // An error status is named in the message and carried as a number. A 200 with an unusable body
  // carries 0, since the status was not what failed.
  const std::vector<Case> cases{
      {401, R"({"error":"invalid_grant"})", "Request failed. Status code: Unauthorized", 401},
      {400, "", "Request failed. Status code: BadRequest", 400},
      {503, "", "Request failed. Status code: ServiceUnavailable", 503},
      {200, "", "Response content is empty", 0},
      // An answer without an access token is no success: stored, it would end the session.
      {200, "null", "Response has no access token", 0},
      {200, R"({"refresh_token":"R"})", "Response has no access token", 0},
      {200, R"({"access_token":"","refresh_token":"R"})", "Response has no access token", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.status) + " " + c.body);
    Answer(c.status, c.body);
    auto task = Keycloak::Instance().AuthenticateAsync("d", "d");
    EXPECT_EQ(FailureOf(task), c.message);
    // The text alone doesn't show the type, so the same task is asked again. An exception of
    // another type would escape and fail the test.
    try {
      task.Get();
      ADD_FAILURE() << "no failure";
    } catch (const KeycloakException& e) {
      EXPECT_EQ(e.StatusCode(), c.carried);
    }
  }
  // A body that is not JSON surfaces as the parser's error, so a caller has more than
  // KeycloakException to expect.
  Answer(200, "<html>");
  EXPECT_THROW(Keycloak::Instance().AuthenticateAsync("d", "d").Get(), json::Error);
}

TEST_F(KeycloakClient, OneInstanceForEveryThread) {
  // Sized in advance, so each thread writes its own slot without a lock. The slots are read only
  // after every join.
  std::vector<Keycloak*> seen(8);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < seen.size(); ++i)
    threads.emplace_back([&seen, i] { seen[i] = &Keycloak::Instance(); });
  for (auto& t : threads) t.join();
  for (Keycloak* k : seen) EXPECT_EQ(k, &Keycloak::Instance());
}

}  // namespace

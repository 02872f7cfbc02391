// The token endpoint's grants, the services' header checks, and the faults the server acts out.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>

#include "async/Errors.h"
#include "backend/runtime/http/HttpRequestError.h"
#include "backend/services/activity/ActivityRestControllerApi.h"
#include "backend/services/config/GameConfigRestControllerApi.h"
#include "backend/services/tournament/RegionRestControllerApi.h"
#include "tests/tools/devserver/DevServerFixture.h"

namespace devserver::testing {
namespace {

namespace UA = Tarvo::BUserApi::Api;
namespace AA = Tarvo::BActivityApi::Api;
namespace CA = Tarvo::BConfigApi::Api;
namespace TA = Tarvo::BTournamentApi::Api;
using namespace std::chrono_literals;

using Grants = DevServerTest;

// The player's login behind this runs in two steps: the user is created for the device, then the
// device identifier serves as both user name and password of the grant. That is why the preferred
// user name is "device-1", while the subject is the Id the user service gave.
TEST_F(Grants, PasswordGrantIssuesSignedTokensForTheCreatedUser) {
  const Player player = NewPlayer("device-1");
  const json::Object access = Claims(player.access);
  EXPECT_EQ(access.at("sub").as_string(), player.user.Id.ToString());
  EXPECT_EQ(access.at("typ").as_string(), "Bearer");
  EXPECT_EQ(access.at("preferred_username").as_string(), "device-1");
  // Both claims are whole seconds, so the token lives exactly 300 s. The expiry test depends on
  // this number when it moves the clock by 301 s.
  EXPECT_EQ(access.at("exp").as_int64() - access.at("iat").as_int64(), 300);
  EXPECT_EQ(Claims(player.refresh).at("typ").as_string(), "Refresh");
  // Claims reads a payload without looking at the signature, so the signature needs its own two
  // checks. The refusal under another key shows that Verify does not simply accept whatever it
  // gets.
  EXPECT_TRUE(TokenSigner(ServerOptions::kDefaultSigningKey).Verify(player.access));
  EXPECT_FALSE(TokenSigner("another key").Verify(player.access));
  // The token works on the services.
  EXPECT_EQ(Api<UA::UserRestControllerApi>(player.access)->User()->Id, player.user.Id);
}

// The user has to exist before the table runs, or "wrong password" would fail as an unknown user.
// Both rows expect the same 401 and "invalid_grant", so the answer does not tell a caller which of
// the two was wrong.
TEST_F(Grants, RefusalsAnswerAsAnIdentityServerDoes) {
  NewPlayer("device-1");
  struct Case {
    const char* label;
    std::vector<std::pair<std::string, std::string>> form;
    int status;
    const char* error;
  };
  const Case cases[] = {
      {"wrong password",
       {{"grant_type", "password"},
        {"client_id", "login-client"},
        {"username", "device-1"},
        {"password", "nope"}},
       401,
       "invalid_grant"},
      {"unknown user",
       {{"grant_type", "password"},
        {"client_id", "login-client"},
        {"username", "stranger"},
        {"password", "stranger"}},
       401,
       "invalid_grant"},
      {"other client",
       {{"grant_type", "password"},
        {"client_id", "other"},
        {"username", "device-1"},
        {"password", "device-1"}},
       401,
       "invalid_client"},
      {"no grant", {{"client_id", "login-client"}}, 400, "invalid_request"},
      {"other grant",
       {{"grant_type", "client_credentials"}, {"client_id", "login-client"}},
       400,
       "unsupported_grant_type"},
      {"forged refresh token",
       {{"grant_type", "refresh_token"}, {"client_id", "login-client"}, {"refresh_token", "a.b.c"}},
       400,
       "invalid_grant"},
  };
  for (const Case& c : cases) {
    // The label is what tells the rows apart in a failure message, since they all fail on the same
    // lines.
    SCOPED_TRACE(c.label);
    const auto response = TokenRequest(c.form);
    EXPECT_EQ(response.StatusCode, c.status);
    EXPECT_EQ(Body(response).at("error").as_string(), c.error);
  }
  // The first row's form goes to a realm the server does not have. The path decides before the
  // credentials do: the result is 404, not the 401 this form gets at the right endpoint.
  const std::string otherRealm = server_.Origin() + "/realms/other/protocol/openid-connect/token";
  EXPECT_EQ(TokenRequest(cases[0].form, otherRealm).StatusCode, 404);
}

TEST_F(Grants, ExpiredAccessTokenIsRefusedAndRefreshTokensWorkOnce) {
  const Player player = NewPlayer("device-1");
  // Returns the raw response, not a checked body as PasswordGrant does, because some of the calls
  // below expect a refusal.
  auto refresh = [&](const std::string& token) {
    return TokenRequest(
        {{"grant_type", "refresh_token"}, {"client_id", "login-client"}, {"refresh_token", token}});
  };
  // One second past the 300 s of the access token. The refresh token must outlive the jump, as the
  // next step trades it in.
  server_.AdvanceClock(301s);
  EXPECT_EQ(StatusOf([&] { Api<UA::UserRestControllerApi>(player.access)->User(); }), 401);

  // This call spends the first refresh token. The new access token keeps the "sid" of the old one,
  // so a refresh continues the session and does not open another.
  const auto renewed = refresh(player.refresh);
  ASSERT_EQ(renewed.StatusCode, 200);
  const std::string access(Body(renewed).at("access_token").as_string());
  const std::string next(Body(renewed).at("refresh_token").as_string());
  EXPECT_EQ(Claims(access).at("sid"), Claims(player.access).at("sid"));
  EXPECT_EQ(Api<UA::UserRestControllerApi>(access)->User()->Id, player.user.Id);
  EXPECT_EQ(refresh(player.refresh).StatusCode, 400) << "a refresh token works once";

  // The token in `next` has not been used, so its 400 can only come from the revocation and not
  // from the rule that a refresh token works once.
  server_.RevokeRefreshTokens();
  EXPECT_EQ(refresh(next).StatusCode, 400);

  // Lifetimes of zero give tokens that are expired when issued, for the client as well.
  server_.SetTokenLifetimes(0s, 0s);
  const json::Object expired = PasswordGrant("device-1", "device-1");
  const std::string expiredAccess(expired.at("access_token").as_string());
  // Compared with the server's clock, which runs 301 s ahead of the machine's after the jump
  // above. With a lifetime of zero "exp" is the second of issue, which may still be the current
  // one, hence less-or-equal.
  EXPECT_LE(
      Claims(expiredAccess).at("exp").as_int64(),
      std::chrono::duration_cast<std::chrono::seconds>(server_.Now().time_since_epoch()).count());
  // The call may fall in the very second that "exp" names, so a token has to count as expired from
  // that second on, not only after it.
  EXPECT_EQ(StatusOf([&] { Api<UA::UserRestControllerApi>(expiredAccess)->User(); }), 401);
  EXPECT_EQ(refresh(std::string(expired.at("refresh_token").as_string())).StatusCode, 400);
}

using Access = DevServerTest;

TEST_F(Access, GameHeaderAndBearerTokenAreChecked) {
  const Player player = NewPlayer("device-1");
  // Taking over the claims of a good token leaves the signature as the one thing wrong, so the 401
  // expected below cannot come from a missing or outdated claim.
  const std::string forged =
      TokenSigner("another key").Sign(Claims(player.access));  // same claims, other key
  struct Case {
    const char* label;
    // Nothing is sent while the table is built. The call runs in the loop, inside StatusOf, which
    // turns an API error into its status and gives 0 for success.
    std::function<void()> call;
    int status;
  };
  // The user service's rows break one thing at a time: those about the game carry a good token,
  // those about the token send the default game. The status therefore names the check that
  // refused, 400 for the game and 401 for the token.
  const Case cases[] = {
      {"no game", [&] { Api<UA::UserRestControllerApi>(player.access, "")->User(); }, 400},
      {"game not a GUID", [&] { Api<UA::UserRestControllerApi>(player.access, "g1")->User(); },
       400},
      {"no token", [&] { Api<UA::UserRestControllerApi>("")->User(); }, 401},
      {"garbage token", [&] { Api<UA::UserRestControllerApi>("garbage")->User(); }, 401},
      {"token of another key", [&] { Api<UA::UserRestControllerApi>(forged)->User(); }, 401},
      {"config without game", [&] { Api<CA::GameConfigRestControllerApi>("", "")->ListConfigs(); },
       400},
      // What the SDK sends before it holds a token.
      {"create without token", [&] { Api<UA::UserRestControllerApi>("")->Create("device-2", ""); },
       0},
      {"saved activity without token",
       [&] { Api<AA::ActivityRestControllerApi>("")->Save("device-2", "USER_CREATE_ERROR", ""); },
       0},
      {"activity without token",
       [&] { Api<AA::ActivityRestControllerApi>("")->Create("DIRECT_LAUNCH", ""); }, 401},
      {"config without token", [&] { Api<CA::GameConfigRestControllerApi>("")->ListConfigs(); }, 0},
      {"regions without anything", [&] { Api<TA::RegionRestControllerApi>("", "")->Regions(); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(StatusOf(c.call), c.status);
  }
}

// Keeps the server's verbose lines; a base made before the server that logs into it.
class LogSink {
 protected:
  ServerOptions LoggingOptions() {
    ServerOptions options;
    // The callback holds a pointer to this sink, so the sink has to outlive the server. The lock
    // lets the server log from a thread other than the test's.
    options.log = [this](const std::string& text) {
      std::lock_guard lock(mutex_);
      log_ += text + "\n";
    };
    return options;
  }

  // Hands out a copy made under the lock, so a test can search it while further lines are added.
  std::string Log() {
    std::lock_guard lock(mutex_);
    return log_;
  }

 private:
  std::mutex mutex_;
  std::string log_;
};

// The order of the bases matters. DevServerTest starts the server in its constructor, with a
// callback into LogSink, so LogSink has to be built first. It is also destroyed last, so a line
// logged while the server goes down still finds its mutex and string alive.
class Faults : protected LogSink, public DevServerTest {
 protected:
  Faults() : DevServerTest(LoggingOptions()) {}
};

TEST_F(Faults, StatusDelayAndCountAreActedOut) {
  const Player player = NewPlayer("device-1");
  auto user = [&] { Api<UA::UserRestControllerApi>(player.access)->User(); };
  // A fault is keyed by the operation name, the same string that the exchange record gives for a
  // call.
  server_.InjectFault("UserRestControllerApi.User", {.status = 503, .times = 1});
  EXPECT_EQ(StatusOf(user), 503);
  EXPECT_EQ(StatusOf(user), 0) << "the fault was for one call";

  server_.InjectFault("UserRestControllerApi.User", {.status = 500, .body = "{\"boom\":1}"});
  // StatusOf keeps only the code, so the body of the error is read in a try block here.
  // ADD_FAILURE covers the case in which nothing is thrown.
  try {
    user();
    ADD_FAILURE() << "no failure";
  } catch (const backend::runtime::ApiExceptionBase& e) {
    EXPECT_EQ(e.ErrorContent(), "{\"boom\":1}");
  }
  server_.ClearFaults();
  EXPECT_EQ(StatusOf(user), 0);

  server_.InjectFault("IdentityServer.Token", {.status = 401, .times = 1});
  EXPECT_EQ(TokenRequest({{"grant_type", "password"}}).StatusCode, 401);

  // A delay longer than the client waits; stopping the server cuts it short.
  server_.InjectFault("GameConfigRestControllerApi.ListConfigs", {.delay = 30s});
  auto config = Api<CA::GameConfigRestControllerApi>(
      "", kGame, [](auto& configuration) { configuration.SetTimeout(200ms); });
  // The client gives up after 200 ms, long before the 30 s are over. This surfaces as a cancelled
  // task and not as an HTTP status, so the exception type is checked.
  EXPECT_THROW(config->ListConfigs(), async::TaskCanceledError);

  // An unknown operation is refused when the fault is set, so a misspelt name cannot leave a fault
  // behind that never fires.
  EXPECT_THROW(server_.InjectFault("UserRestControllerApi.Nothing", {}), std::invalid_argument);
}

// Every call under a chaos rate of 1 fails one of the three ways, and a seed repeats its draws.
TEST(Chaos, RandomFaultsFollowTheSeed) {
  // Every run gets a server of its own, which starts the draws from the seed again. The calls go
  // out one after another, so the lists of two runs can be compared place by place.
  auto play = [](unsigned seed) {
    ServerOptions options;
    // With a stall held to 40 ms, the 24 calls of a run stall for 960 ms at most.
    options.chaos = {.rate = 1, .seed = seed, .maxStall = 40ms};
    DevServer server(options);
    server.Start();
    backend::http::HttpClient http;
    std::vector<int> statuses;
    for (int i = 0; i < 24; ++i) {
      auto request = std::make_shared<backend::http::HttpRequestMessage>(
          backend::http::HttpMethod::Post(), backend::http::Uri(server.TokenEndpoint()));
      request->Content = backend::http::HttpContent::FormUrlEncoded({{"grant_type", "none"}});
      try {
        http.Send(request);
      } catch (const std::exception&) {
        // A cut connection.
      }
      // Read from the server's record because a cut connection leaves the client without a
      // response. The record shows such a call as status 0.
      statuses.push_back(server.Exchanges().back().status);
    }
    return statuses;
  };
  const std::vector<int> statuses = play(7);
  std::set<int> kinds;
  for (int status : statuses) {
    const bool fault = status == 0 || status >= 500;
    // A stall ends in the usual refusal of a form without a client.
    EXPECT_TRUE(fault || status == 401) << status;
    // Folds the statuses into three kinds: 0 for a cut connection, 500 for whatever server error
    // was drawn, so a 503 counts as 500, and 401 for a stall that ended in the refusal.
    kinds.insert(status == 0 ? 0 : status >= 500 ? 500 : 401);
  }
  // Seed 7 draws each kind at least once within 24 calls. Another seed or a shorter run might miss
  // one and fail here.
  EXPECT_EQ(kinds.size(), 3u);
  EXPECT_EQ(play(7), statuses);
  EXPECT_NE(play(8), statuses);
}

TEST_F(Faults, EveryExchangeIsRecordedAndLogged) {
  const Player player = NewPlayer("device-1");
  const std::vector<Exchange> exchanges = server_.Exchanges();
  // NewPlayer makes two calls, the creation and then the password grant, which fixes both the
  // count and the indexes below.
  ASSERT_EQ(exchanges.size(), 2u);
  EXPECT_EQ(exchanges[0].operation, "UserRestControllerApi.Create");
  EXPECT_EQ(exchanges[0].target, "/v3/users?deviceId=device-1&vendorAdId=ad-device-1");
  EXPECT_EQ(exchanges[1].operation, "IdentityServer.Token");
  EXPECT_EQ(exchanges[1].status, 200);
  const std::string log = Log();
  EXPECT_NE(log.find("POST /v3/users?deviceId=device-1&vendorAdId=ad-device-1 -> 200"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("[IdentityServer.Token]"), std::string::npos) << log;
}

TEST_F(Faults, VerboseLinesCutCredentialsShort) {
  // The identifier must be longer than the eight characters the log keeps. "device-1" has exactly
  // eight, so cutting it would hide nothing.
  const Player player = NewPlayer("device-with-a-long-identifier");
  const auto refreshed = TokenRequest({{"grant_type", "refresh_token"},
                                       {"client_id", "login-client"},
                                       {"refresh_token", player.refresh}});
  ASSERT_EQ(refreshed.StatusCode, 200);
  const std::string log = Log();
  // The password is searched with its field name in front, as the bare identifier is also sent as
  // the device and the user name.
  for (const std::string& secret :
       {player.access, player.refresh, std::string(Body(refreshed).at("access_token").as_string()),
        std::string("password=device-with-a-long-identifier")})
    EXPECT_EQ(log.find(secret), std::string::npos) << secret;
  // Eight characters and three dots stay, enough to tell tokens apart in the log:
  // "device-with-a-long-identifier" becomes "device-w...".
  EXPECT_NE(log.find("\"access_token\":\"" + player.access.substr(0, 8) + "...\""),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("password=device-w..."), std::string::npos) << log;
}

// The control routes a person drives by hand, here through the runtime's HTTP client.
class Control : public DevServerTest {
 protected:
  Control() : DevServerTest(ServerOptions{.controlRoutes = true}) {}
  // Sends neither a game nor a token nor a body; the control routes take all their parameters from
  // the query.
  int Post(const std::string& pathAndQuery) {
    auto request = std::make_shared<backend::http::HttpRequestMessage>(
        backend::http::HttpMethod::Post(), backend::http::Uri(server_.Origin() + pathAndQuery));
    return http_.Send(request).StatusCode;
  }
};

TEST_F(Control, FaultsAndTokensAreSetOverHttp) {
  const Player player = NewPlayer("device-1");
  auto user = [&] { Api<UA::UserRestControllerApi>(player.access)->User(); };
  EXPECT_EQ(Post("/_devserver/faults/UserRestControllerApi.User?status=503&times=1"), 200);
  EXPECT_EQ(StatusOf(user), 503);
  EXPECT_EQ(StatusOf(user), 0);

  // The endpoint answers 200 without a token pair, a case that a client going by the status alone
  // would take for a login.
  EXPECT_EQ(Post("/_devserver/faults/IdentityServer.Token?tokens=none&times=1"), 200);
  const auto empty = TokenRequest({{"grant_type", "password"}});
  EXPECT_EQ(empty.StatusCode, 200);
  EXPECT_FALSE(Body(empty).contains("access_token"));

  EXPECT_EQ(Post("/_devserver/faults/IdentityServer.Token?drop=1&times=1"), 200);
  // A dropped connection gives no response at all, so the client throws where a refusal would
  // return a status.
  EXPECT_THROW(TokenRequest({{"grant_type", "password"}}), backend::http::HttpRequestError);

  // The server's clock moves past the access token's life: the token is refused from now on.
  EXPECT_EQ(Post("/_devserver/tokens/expire"), 200);
  EXPECT_EQ(StatusOf(user), 401);
  EXPECT_EQ(Post("/_devserver/tokens/revoke"), 200);
  // This refresh token has not been spent, so the once-only rule is not what refuses it.
  EXPECT_EQ(TokenRequest({{"grant_type", "refresh_token"},
                          {"client_id", "login-client"},
                          {"refresh_token", player.refresh}})
                .StatusCode,
            400);

  // In turn: an unknown operation, a status that is no number, a number that is no HTTP status,
  // and an unknown mode. Over HTTP each is a 400, where InjectFault throws for an unknown
  // operation.
  for (const char* bad : {"/_devserver/faults/No.Such?status=500",
                          "/_devserver/faults/UserRestControllerApi.User?status=abc",
                          "/_devserver/faults/UserRestControllerApi.User?status=42",
                          "/_devserver/streams/end?mode=later"})
    EXPECT_EQ(Post(bad), 400) << bad;
}

}  // namespace
}  // namespace devserver::testing

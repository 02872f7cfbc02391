/*
 * Exercises the static facade that hands out endpoint clients and builds addresses from a game
 * identifier, a data directory and a stored token. The fixture calls Init with its own directory
 * and logger; tests then write tokenData.dat there and look at what the factories and address
 * builders make of it. Facade state, JSON defaults and service hosts are process-wide, so Init
 * runs again for each fixture test, TearDown clears the defaults and tests set changed hosts back
 * to empty. The last test avoids the fixture because it needs a facade without a data directory.
 */
#include <gtest/gtest.h>

#include <boost/describe/class.hpp>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "backend/runtime/Errors.h"
#include "backend/sdk/ApiUtil.h"
#include "backend/sdk/Authentication.h"
#include "backend/sdk/IDefaults.h"
#include "backend/services/activity/ActivityRestControllerApi.h"
#include "backend/services/config/GameConfigRestControllerApi.h"
#include "backend/services/crosspromotion/CrossPromotionRestControllerV2Api.h"
#include "backend/services/level/ProgressLogRestControllerApi.h"
#include "backend/services/tournament/TournamentRestControllerApi.h"
#include "backend/services/user/ProfileRestControllerApi.h"
#include "backend/services/user/UserRestControllerApi.h"
#include "backend/services/user/WalletRestControllerApi.h"
#include "json/Defaults.h"
#include "json/Serializer.h"
#include "tests/backend/sdk/SdkTestSupport.h"
#include "tests/support/TempDir.h"

namespace {

using Tarvo::TarvoApiClient::ApiUtil;
using Tarvo::TarvoApiClient::Authentication;
using Tarvo::TarvoApiClient::Idp;
using namespace sdktest;

constexpr const char* kGameId = "6f1c2d3e-0000-4000-8000-00000000abcd";

// The runs of capitals in URLValue and ID show how the naming rule treats them: they become
// urlValue and id, not uRLValue and iD.
struct Plain {
  std::string URLValue;
  std::optional<std::string> DisplayName;
  int ID = 1;
};
BOOST_DESCRIBE_STRUCT(Plain, (), (URLValue, DisplayName, ID))

class Facade : public ::testing::Test {
 protected:
  void SetUp() override {
    logger_ = std::make_shared<RecordingLogger>();
    ApiUtil::Init(kGameId, dir_.Path(), logger_);
  }
  // Init installs the JSON naming and null rules for the whole process; without this, later tests
  // in the same binary would inherit them.
  void TearDown() override { json::Defaults::Clear(); }

  testsupport::TempDir dir_{"sdk-test"};
  std::shared_ptr<RecordingLogger> logger_;
};

// The access token and the "X-GAME-ID" text an endpoint's configuration gives.
template <class Api>
std::pair<std::string, std::string> Credentials(const std::shared_ptr<Api>& api) {
  auto configuration = api->Configuration();
  return {configuration->AccessToken().value_or("<none>"),
          configuration->GetApiKeyWithPrefix(ApiUtil::GameIdKey).value_or("<none>")};
}

TEST_F(Facade, InitChecksItsArgumentsInOrder) {
  // Joins the message and the parameter name, so one comparison checks both.
  auto message = [](auto f) {
    try {
      f();
    } catch (const backend::runtime::ArgumentError& e) {
      return std::string(e.what()) + " / " + e.ParamName();
    }
    return std::string("no error");
  };
  // Both texts are empty here and the error names gameId, which shows that it is checked before
  // the directory.
  EXPECT_EQ(message([] { ApiUtil::Init("", "", nullptr); }),
            "gameId cannot be null or empty / gameId");
  EXPECT_EQ(message([] { ApiUtil::Init(std::nullopt, "/tmp", nullptr); }),
            "gameId cannot be null or empty / gameId");
  EXPECT_EQ(message([] { ApiUtil::Init("g", "", nullptr); }),
            "dataDirectory cannot be null or empty / dataDirectory");
  // Blanks pass the facade's own test and fail in the data directory's setter, after the game
  // identifier has been stored.
  EXPECT_EQ(message([] { ApiUtil::Init("other-game", "  ", nullptr); }),
            "Data directory cannot be null or empty. / value");
  // The new identifier is in use although Init threw. The expected text ends in a blank, as it
  // does for the other factories. This factory carries no token, so the missing token file does
  // not matter to it.
  EXPECT_EQ(Credentials(ApiUtil::GameConfigApi()).second, "other-game ");
  // Without a logger the one given before stays.
  ApiUtil::UserApi();
  // UserApi() looks for the token file, which does not exist, and warns. Finding that warning in
  // the fixture's logger shows that the Init calls with a null logger did not replace it. The
  // count of one also shows that GameConfigApi() above gave no such warning.
  EXPECT_EQ(logger_->Starting("WARNING File not found").size(), 1u);
}

TEST_F(Facade, InstallsCamelCaseAndLeavesOutNulls) {
  Plain plain{"u", std::nullopt, 2};
  // The unset DisplayName is left out altogether instead of being written as null.
  EXPECT_EQ(json::Serializer::Write(plain), R"({"urlValue":"u","id":2})");
  Tarvo::BUserApi::Model::Profile profile("Dana", "http://i/a.png");
  EXPECT_EQ(json::Serializer::Write(profile),
            R"({"displayName":"Dana","avatarIconUrl":"http://i/a.png"})");
  // Reading ignores letter case, so URLVALUE fills URLValue, and an explicit null becomes an empty
  // optional.
  Plain read = json::Serializer::Read<Plain>(R"({"URLVALUE":"x","displayName":null})");
  EXPECT_EQ(read.URLValue, "x");
  EXPECT_FALSE(read.DisplayName.has_value());
}

TEST_F(Facade, FactoriesCarryTheStoredTokenAndTheGameIdentifier) {
  WriteText(dir_.File("tokenData.dat"), TokenFile("stored.token.x", "r"));
  // The identifier is expected with a trailing blank, the form that the configuration returns.
  const std::pair<std::string, std::string> both{"stored.token.x", std::string(kGameId) + " "};
  EXPECT_EQ(Credentials(ApiUtil::UserApi()), both);
  EXPECT_EQ(Credentials(ApiUtil::ProfileApi()), both);
  EXPECT_EQ(Credentials(ApiUtil::WalletApi()), both);
  EXPECT_EQ(Credentials(ApiUtil::ProgressLogApi()), both);
  EXPECT_EQ(Credentials(ApiUtil::CrossPromotionApi()), both);
  EXPECT_EQ(Credentials(ApiUtil::TournamentApi()), both);
  EXPECT_EQ(Credentials(ApiUtil::ActivityApi()), both);
  // The configuration endpoint gets the game identifier but no token, even though one is stored.
  EXPECT_EQ(Credentials(ApiUtil::GameConfigApi()),
            std::make_pair(std::string("<none>"), std::string(kGameId) + " "));
  // A new configuration for every call: the token of the moment.
  WriteText(dir_.File("tokenData.dat"), TokenFile("next.token.x", "r"));
  // The file changed without another Init, so the token must have been read again for this call
  // and not kept from the earlier ones.
  EXPECT_EQ(Credentials(ApiUtil::UserApi()).first, "next.token.x");
  // The token file existed for all the calls above, so none had a reason to warn.
  EXPECT_TRUE(logger_->Lines().empty());
}

TEST_F(Facade, WithoutATokenFileAFactoryWarnsAndSetsTheEmptyToken) {
  EXPECT_EQ(Credentials(ApiUtil::UserApi()).first, "");
  // Compares the whole log, so a second lookup of the file that warned again would fail the test.
  EXPECT_EQ(logger_->Lines(),
            std::vector<std::string>{"WARNING File not found: " + dir_.File("tokenData.dat")});
}

TEST_F(Facade, BuildsTheSocialLoginAndWebsocketAddresses) {
  backend::runtime::ServiceHosts::Set("backend_social_login_host", "login.example.test");
  EXPECT_EQ(ApiUtil::GetSocialLoginUrl("u-1", "vantora", nullptr),
            "https://login.example.test/v1.0.28/users/social-login/u-1?schema=vantora");
  // The provider is passed by pointer; null, as in the call above, leaves the kc_idp_hint
  // parameter out.
  EXPECT_EQ(ApiUtil::GetSocialLoginUrl("u-1", "vantora", &Idp::Google),
            "https://login.example.test/v1.0.28/users/social-login/u-1?schema=vantora"
            "&kc_idp_hint=google");
  // An empty host brings the built-in default back, which the next address shows.
  backend::runtime::ServiceHosts::Set("backend_social_login_host", "");
  EXPECT_EQ(ApiUtil::GetSocialLoginUrl("a", "b", &Idp::Instagram),
            "https://social-login.backend.vantora.invalid/v1.0.28/users/social-login/a?schema=b"
            "&kc_idp_hint=instagram");

  // Without a token file the token parameter stays in the address with an empty value.
  EXPECT_EQ(ApiUtil::TournamentApiWebSocketUrl(),
            "wss://tournament-notification.backend.vantora.invalid/v1.0.11/ws?token=&gameId=" +
                std::string(kGameId));
  WriteText(dir_.File("tokenData.dat"), TokenFile("t.k.n", ""));
  backend::runtime::ServiceHosts::Set("backend_tournament_notification_host",
                                      "http://127.0.0.1:9/");
  EXPECT_EQ(Tarvo::TarvoApiClient::IDefaults::TournamentNotificationApiUrl(),
            "127.0.0.1:9/v1.0.11");
  EXPECT_EQ(ApiUtil::TournamentApiWebSocketUrl(),
            "ws://127.0.0.1:9/v1.0.11/ws?token=t.k.n&gameId=" + std::string(kGameId));
  // The host setting outlives the test, so it goes back to the default for the tests that follow.
  backend::runtime::ServiceHosts::Set("backend_tournament_notification_host", "");
}

// A value never adds path segments or query keys to the addresses the facade builds.
TEST_F(Facade, ValuesPutIntoAddressesAreEscaped) {
  backend::runtime::ServiceHosts::Set("backend_social_login_host", "login.example.test");
  const std::string login = "https://login.example.test/v1.0.28/users/social-login/";
  // Holds user, schema and the expected end of the address. A user of "." or ".." has its dots
  // escaped as well, because a path segment made of dots alone would be resolved away by a URL
  // parser. In "../../admin?x=1#" escaping the slashes is enough, since the segment then holds
  // more than dots.
  const std::vector<std::tuple<std::string, std::string, std::string>> social{
      {"../../admin?x=1#", "s", "..%2F..%2Fadmin%3Fx%3D1%23?schema=s"},
      {"..", "s", "%2E%2E?schema=s"},
      {".", "s", "%2E?schema=s"},
      {"a b/c", "x&kc_idp_hint=evil#f", "a%20b%2Fc?schema=x%26kc_idp_hint%3Devil%23f"},
  };
  for (const auto& [user, schema, tail] : social)
    EXPECT_EQ(ApiUtil::GetSocialLoginUrl(user, schema, nullptr), login + tail) << user;
  backend::runtime::ServiceHosts::Set("backend_social_login_host", "");

  // Unescaped, the ampersand in this token would add a gameId key ahead of the real one, and the
  // hash sign would cut off the rest of the address.
  WriteText(dir_.File("tokenData.dat"), TokenFile("a&gameId=x#y/z?", ""));
  EXPECT_EQ(ApiUtil::TournamentApiWebSocketUrl(),
            "wss://tournament-notification.backend.vantora.invalid/v1.0.11/ws?token="
            "a%26gameId%3Dx%23y%2Fz%3F&gameId=" +
                std::string(kGameId));
}

TEST_F(Facade, TheWebsocketClientIsMadeOnTheTournamentAddressUnconnected) {
  WriteText(dir_.File("tokenData.dat"), TokenFile("t.k.n", ""));
  const auto client = ApiUtil::WebSocketClient();
  // Making the client opens no connection; it just takes the address, with the token stored at
  // that moment.
  EXPECT_EQ(client->Url(), ApiUtil::TournamentApiWebSocketUrl());
  EXPECT_TRUE(client->SubProtocols().empty());
  EXPECT_FALSE(client->IsConnected());
  // In turn: a scheme that is not a websocket one, no host, no scheme and an empty text. The
  // constructor itself throws, before any attempt to connect.
  for (const char* bad : {"http://h/ws", "ws:///ws", "h/ws", ""})
    EXPECT_THROW(Tarvo::TarvoApiClient::WebSocketClient{bad}, backend::runtime::FormatError) << bad;
}

TEST(FacadeBeforeInit, AnActivityRecordLogsWhyItCouldNotStart) {
  // In this style the child process runs the test binary afresh, so the facade there has no data
  // directory even if fixture tests have already called Init in the parent.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Reaching exit code 0 shows that LogActivity does not let the failure out as an exception; the
  // reason goes to standard error, where the pattern is looked for.
  EXPECT_EXIT(
      {
        ApiUtil::LogActivity("DIRECT_LAUNCH", "");
        std::exit(0);
      },
      ::testing::ExitedWithCode(0),
      "ERROR: Exception occured while logging DIRECT_LAUNCH activity/event: Data directory has "
      "not been set.");
}

}  // namespace

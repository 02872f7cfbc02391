// The backend bootstrap at the game's start against the stand-in backend: the device identifiers
// it gathers and caches, the authentication with its attempts and back-off on the engine's
// clock, the callbacks it hands on, the launch report, and the level report with the install's
// attribution.
#include <gtest/gtest.h>

#include "engine/Prefs.h"
#include "tests/backend/sdk/game/BackendFlowTest.h"

namespace gametest {
namespace {

using game::TarvoApiClientController;
using platform::attribution::Attribution;
using platform::attribution::AttributionSdk;

// Both helpers copy what they need inside the Inspect callback, so that a test never holds a
// reference into the server's store.
class BootstrapFlowTest : public BackendFlowTest {
 protected:
  // The one user the server knows.
  Tarvo::BUserApi::Model::User OnlyUser() {
    // A stand-by value that the callback overwrites. With an empty store the size check fails and
    // this unchecked user is returned, since EXPECT does not end the function.
    Tarvo::BUserApi::Model::User user{Tarvo::BUserApi::Model::User::Unchecked()};
    Server().Inspect([&user](const devserver::Store& s) {
      EXPECT_EQ(s.users.size(), 1u);
      if (!s.users.empty()) user = s.users.begin()->second;
    });
    return user;
  }
  // The level records the server keeps.
  std::vector<Tarvo::BLevelApi::Model::ProgressLog> Progress() {
    std::vector<Tarvo::BLevelApi::Model::ProgressLog> logs;
    Server().Inspect([&logs](const devserver::Store& s) {
      // Records without a log are skipped, so the sizes the tests compare count only records that
      // carry one.
      for (const auto& record : s.progress)
        if (record.log) logs.push_back(*record.log);
    });
    return logs;
  }
};

TEST_F(BootstrapFlowTest, AFirstStartAuthenticatesTheDeviceAndReportsTheLaunchOnce) {
  StartGame();
  ASSERT_TRUE(UntilAuthenticationEnds());
  ASSERT_TRUE(FramesUntil([] { return Launches() == 1; }));
  EXPECT_EQ(log_.With("Authenticated : "), (std::vector<std::string>{"Authenticated : True"}));
  // The order matters: the user must exist before a token is asked for, and the launch needs that
  // token. Operations leaves out the activity records, which could otherwise turn up anywhere in
  // this list.
  EXPECT_EQ(Operations(),
            (std::vector<std::string>{"UserRestControllerApi.Create", "IdentityServer.Token",
                                      "CrossPromotionRestControllerV2Api.Launch"}));
  // The user is the device as the attribution SDK knows it, and the identifier is cached.
  const auto user = OnlyUser();
  EXPECT_EQ(user.DeviceId, engine::Prefs::GetString("AdjustAdId"));
  EXPECT_EQ(user.DeviceId->size(), 32u);
  EXPECT_EQ(user.VendorAdId->size(), 36u);
  // The launch must carry the game's identifier and a bearer token; the other exchanges are passed
  // over because they are not what is checked here.
  for (const auto& e : Server().Exchanges()) {
    if (e.operation != "CrossPromotionRestControllerV2Api.Launch") continue;
    EXPECT_EQ(e.Header("X-GAME-ID"), TarvoApiClientController::GameId());
    EXPECT_EQ(e.Header("Authorization").rfind("Bearer ", 0), 0u);
    EXPECT_EQ(e.status, 200);
  }
  // Leaves ample time on the engine's clock for a second report, which must not come.
  Advance(30);
  EXPECT_EQ(Launches(), 1u);
}

TEST_F(BootstrapFlowTest, WithAStoredTokenTheLaunchIsReportedAtTheStartWithoutANewUser) {
  StartGame();
  ASSERT_TRUE(UntilAuthenticationEnds());
  ASSERT_TRUE(FramesUntil([] { return Launches() == 1; }));
  EndEngine();
  // From here on the exchanges belong to the second start alone. The log is not cleared, which is
  // why the wait below asks for two lines with the authentication's outcome.
  Server().ClearExchanges();

  StartGame();
  // No handler is waiting for the authentication: with a valid stored token the launch report does
  // not depend on it.
  EXPECT_FALSE(TarvoApiClientController::TarvoApiAuthenticated);
  ASSERT_TRUE(FramesUntil([] { return Launches() == 1; }));
  ASSERT_TRUE(FramesUntil([this] { return log_.With("Authenticated : ").size() == 2; }));
  Advance(5);
  // Neither a new user nor a token request appears, so the stored token was used as it is.
  EXPECT_EQ(Operations(), (std::vector<std::string>{"CrossPromotionRestControllerV2Api.Launch"}));
  for (const auto& e : Server().Exchanges()) {
    if (e.operation == "CrossPromotionRestControllerV2Api.Launch") {
      EXPECT_EQ(e.status, 200);
    }
  }
  // The cached identifier spares the attribution SDK every ask.
  EXPECT_EQ(AttributionSdk::AdidAsks(), 0);
}

TEST_F(BootstrapFlowTest, AFailedAttemptIsTriedAgainAfterTheBackOffOnTheEnginesClock) {
  Engine();
  // An expired token whose refresh the identity server refuses.
  sdktest::WriteText(
      (dir_ / "tokenData.dat").string(),
      sdktest::TokenFile(sdktest::JwtExpiringIn(std::chrono::seconds(-60)), "spent"));
  StartGame();
  // The one token request is the refused refresh, that is, the first attempt. Waiting for it
  // places the loop below inside the back-off.
  ASSERT_TRUE(FramesUntil([] { return CountOf("IdentityServer.Token") == 1; }));
  // Real time passes, but the wait of the second attempt is one second of the engine's clock.
  for (int i = 0; i < 20; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Frames(1);
  }
  EXPECT_EQ(CountOf("UserRestControllerApi.Create"), 0u);
  ASSERT_TRUE(UntilAuthenticationEnds());
  EXPECT_EQ(log_.With("Authenticated : "), (std::vector<std::string>{"Authenticated : True"}));
  EXPECT_EQ(log_.With("EnsureAuthenticated attempt 1 failed. Retrying in 1000ms").size(), 1u);
  // The second attempt does not repeat the refresh with the spent token but makes a new login,
  // beginning with the user.
  EXPECT_EQ(CountOf("UserRestControllerApi.Create"), 1u);
  // An expired token is not reported with: the launch goes out once, after the new login.
  ASSERT_TRUE(FramesUntil([] { return Launches() == 1; }));
  Advance(5);
  EXPECT_EQ(Launches(), 1u);
  for (const auto& e : Server().Exchanges()) {
    if (e.operation == "CrossPromotionRestControllerV2Api.Launch") {
      EXPECT_EQ(e.status, 200);
    }
  }
  // A refused launch report would leave a line with this text, so none was sent with the expired
  // token.
  EXPECT_TRUE(log_.With(" STATUS : ").empty());
}

TEST_F(BootstrapFlowTest, AnExpiredStoredTokenIsReportedWithOnceAfterItsRefresh) {
  // An access token that lives for zero seconds is expired as soon as it is issued, while its
  // refresh token stays good for the second start.
  Server().SetTokenLifetimes(std::chrono::seconds(0), std::chrono::seconds(1800));
  StartGame();
  ASSERT_TRUE(UntilAuthenticationEnds());
  EndEngine();
  // Must come before the second start: with a lifetime still at zero, the refreshed token would be
  // expired again when the launch is to be reported.
  Server().SetTokenLifetimes(std::chrono::seconds(300), std::chrono::seconds(1800));
  Server().ClearExchanges();

  StartGame();
  ASSERT_TRUE(UntilAuthenticationEnds());
  ASSERT_TRUE(FramesUntil([] { return Launches() == 1; }));
  Advance(5);
  // The single token request is the refresh. UserRestControllerApi.Create is missing, because the
  // refresh token spares the device a new login.
  EXPECT_EQ(Operations(), (std::vector<std::string>{"IdentityServer.Token",
                                                    "CrossPromotionRestControllerV2Api.Launch"}));
  for (const auto& e : Server().Exchanges()) {
    if (e.operation == "CrossPromotionRestControllerV2Api.Launch") {
      EXPECT_EQ(e.status, 200);
    }
  }
}

TEST_F(BootstrapFlowTest, HandlersCombinedBeforeTheAuthenticationStepAreCalledOnce) {
  int early = 0, late = 0;
  // Combine takes nullptr as its first handler, so a chain can begin from nothing.
  TarvoApiClientController::TarvoApiAuthenticated =
      TarvoApiClientController::Combine(nullptr, [&early] { ++early; });
  // The answer to the new user comes late, so that a handler can come after the step began.
  devserver::Fault slow;
  // The delay holds the authentication step open for 300 ms, while the five frames below let it
  // begin and the second handler is then added.
  slow.delay = std::chrono::milliseconds(300);
  Server().InjectFault("UserRestControllerApi.Create", slow);
  StartGame();
  Frames(5);
  TarvoApiClientController::TarvoApiAuthenticated = TarvoApiClientController::Combine(
      TarvoApiClientController::TarvoApiAuthenticated, [&late] { ++late; });
  ASSERT_TRUE(UntilAuthenticationEnds());
  ASSERT_TRUE(FramesUntil([] { return Launches() == 1; }));
  // The step calls the handlers it found when it began. The one combined afterwards is not called,
  // even though the authentication had not ended yet.
  EXPECT_EQ(early, 1);
  EXPECT_EQ(late, 0);
  // The member is static and its handlers refer to the local counters, so it has to be emptied
  // before they go out of scope.
  TarvoApiClientController::TarvoApiAuthenticated = nullptr;
}

TEST_F(BootstrapFlowTest, AFailedLoginIsLoggedAndNoLaunchIsReported) {
  // One answer fails by its status, the other is a success whose body cannot be decoded; both must
  // end the login in the same way.
  for (const devserver::Fault& fault : {Answer(500, ""), Answer(200, "<html>not json</html>")}) {
    // Each round has to be a first start. The engine ends before its folder is emptied, and the
    // process state is reset so that no token or identifier of the earlier round remains.
    EndEngine();
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    ResetProcessState();
    Server().InjectFault("UserRestControllerApi.Create", fault);
    log_.Clear();
    StartGame();
    ASSERT_TRUE(UntilAuthenticationEnds());
    EXPECT_EQ(log_.With("Authenticated : "), (std::vector<std::string>{"Authenticated : False"}));
    // One line per round: a failed login ends the step, without the second attempt that a refused
    // refresh gets.
    EXPECT_EQ(log_.With("Anonymous Login Error: ").size(), 1u) << fault.status;
    Advance(10);
    EXPECT_EQ(Launches(), 0u);
  }
}

TEST_F(BootstrapFlowTest, TheDeviceIdentifierIsAskedForTwelveTimesAtMost) {
  // More unanswered asks than the controller will ever make, so that its own limit ends them.
  AttributionSdk::SetUnknownAdidAsks(1000);
  StartGame();
  Advance(21.5);
  // The counts fit asks at 0, 2, 4 and so on: eleven of them up to 20, and the twelfth at 22,
  // which lies between the two checks at 21.5 and 22.5.
  EXPECT_EQ(AttributionSdk::AdidAsks(), 11);
  EXPECT_TRUE(log_.With("Authenticated : ").empty());
  Advance(1);
  EXPECT_EQ(AttributionSdk::AdidAsks(), 12);
  // The device is then authenticated with the empty identifier, which the server refuses.
  ASSERT_TRUE(UntilAuthenticationEnds());
  Advance(10);
  EXPECT_EQ(AttributionSdk::AdidAsks(), 12);
  // An empty identifier is not cached, so a later start can still ask for the real one.
  EXPECT_FALSE(engine::Prefs::HasKey("AdjustAdId"));
  EXPECT_EQ(log_.With("Authenticated : "), (std::vector<std::string>{"Authenticated : False"}));
}

TEST_F(BootstrapFlowTest, AnIdentifierOnTheThirdAskEndsTheAsksAndIsCached) {
  // Two asks stay without an answer and the third succeeds. At 3.5 the asks of 0 and 2 have been
  // made, at 4.5 also the one of 4.
  AttributionSdk::SetUnknownAdidAsks(2);
  StartGame();
  Advance(3.5);
  EXPECT_EQ(AttributionSdk::AdidAsks(), 2);
  Advance(1);
  EXPECT_EQ(AttributionSdk::AdidAsks(), 3);
  ASSERT_TRUE(UntilAuthenticationEnds());
  Advance(10);
  EXPECT_EQ(AttributionSdk::AdidAsks(), 3);
  EXPECT_EQ(OnlyUser().DeviceId, engine::Prefs::GetString("AdjustAdId"));
}

TEST_F(BootstrapFlowTest, ALevelReportCarriesTheInstallsAttributionAndCachesIt) {
  Attribution organic;
  organic.network = "Organic Installs";
  organic.campaign = "Spring";
  organic.trackerName = "Organic Tracker";
  AttributionSdk::SetAttribution(organic);
  StartGame();
  ASSERT_TRUE(UntilAuthenticationEnds());
  auto report = TarvoApiClientController::SendLevelCompleteEventAsync(3, 1);
  ASSERT_TRUE(FramesUntilDone(report));
  report.Get();
  ASSERT_EQ(Progress().size(), 1u);
  const auto first = Progress()[0];
  EXPECT_EQ(first.Level, 3);
  // The second argument counts from zero: 1 is sent as the type _2.
  EXPECT_EQ(first.LevelType, Tarvo::BLevelApi::Model::ProgressLog::LevelTypeEnum::_2);
  EXPECT_EQ(first.Platform, backend::services::PlatformEnum::ANDROID);
  // The network is shortened, from Organic Installs to Organic, and cached in that form; the
  // campaign is passed on unchanged and the tracker's name becomes the channel.
  EXPECT_EQ(first.Network, "Organic");
  EXPECT_EQ(first.Campaign, "Spring");
  EXPECT_EQ(first.Channel, "Organic Tracker");
  EXPECT_FALSE(first.FirstLevel);
  EXPECT_EQ(engine::Prefs::GetString("Adj_Network_Info"), "Organic");

  // From now on the cache answers, whatever the SDK says; a missing entry reads as unknown.
  AttributionSdk::SetAttribution(std::nullopt);
  engine::Prefs::DeleteKey("Adj_Campaign_Info");
  engine::Prefs::DeleteKey("Adj_TrackerName_Info");
  auto second = TarvoApiClientController::SendLevelCompleteEventAsync(4, 0);
  ASSERT_TRUE(FramesUntilDone(second));
  ASSERT_EQ(Progress().size(), 2u);
  // Only the network entry was left in the cache, so this one report shows a cached value next to
  // two placeholders.
  EXPECT_EQ(Progress()[1].Network, "Organic");
  EXPECT_EQ(Progress()[1].Campaign, "TarvoUnknownCampaign");
  EXPECT_EQ(Progress()[1].Channel, "TarvoUnknownTrackerName");
}

TEST_F(BootstrapFlowTest, ALevelReportWithoutAttributionUsesThePlaceholdersAndCachesNothing) {
  AttributionSdk::SetAttribution(std::nullopt);
  StartGame();
  ASSERT_TRUE(UntilAuthenticationEnds());
  auto report = TarvoApiClientController::SendLevelCompleteEventAsync(1, 0);
  ASSERT_TRUE(FramesUntilDone(report));
  ASSERT_EQ(Progress().size(), 1u);
  EXPECT_EQ(Progress()[0].Network, "TarvoUnknownNetwork");
  EXPECT_EQ(Progress()[0].Campaign, "TarvoUnknownCampaign");
  EXPECT_EQ(Progress()[0].Channel, "TarvoUnknownTrackerName");
  // A cached placeholder would go on answering after the SDK had learned the real attribution, so
  // nothing may be stored here.
  EXPECT_FALSE(engine::Prefs::HasKey("Adj_Network_Info"));
}

TEST_F(BootstrapFlowTest, ARefusedLevelReportIsLoggedAndTheTaskStillCompletes) {
  Server().InjectFault("ProgressLogRestControllerApi.SubmitProgress", Answer(503, "busy"));
  StartGame();
  ASSERT_TRUE(UntilAuthenticationEnds());
  auto report = TarvoApiClientController::SendLevelCompleteEventAsync(2, 0);
  ASSERT_TRUE(FramesUntilDone(report));
  // The failure shows only in the log: whoever waits for the report gets a completed task, whether
  // or not the server took the record.
  EXPECT_FALSE(report.IsFaulted());
  const auto lines = log_.With("TarvoLevelApi exception : ");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("ApiException"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("busy"), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace gametest

// The attribution controller, the milestone events and the social-network start-up over their
// stand-ins: what reaches the analytics and attribution records, once per installation, and the
// two queries of the attribution SDK.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "engine/Prefs.h"
#include "services/analytics/AdjustController.h"
#include "services/analytics/AdjustEventController.h"
#include "services/analytics/FacebookController.h"
#include "tests/support/game/StandInEngineTest.h"

namespace gametest {
namespace {

using game::AdjustController;
using platform::attribution::Attribution;
using platform::attribution::AttributionSdk;

// These fixed values come back as event parameters in the once-per-installation test, so a change
// here needs the same change there.
Attribution Record(const std::string& network) {
  Attribution record;
  record.trackerToken = "tok123";
  record.trackerName = "Tracker";
  record.network = network;
  record.campaign = "Spring";
  record.adgroup = "Group";
  record.creative = "Banner";
  record.clickLabel = "Label";
  record.costType = "CPI";
  record.costAmount = 0.25;
  record.costCurrency = "EUR";
  record.fbInstallReferrer = "ref";
  return record;
}

class AttributionTest : public StandInEngineTest {
 protected:
  // One launch: the controller on its object, started and given the SDK's first answers.
  void Launch(std::optional<Attribution> attribution) {
    // Ending any running engine first makes each call a fresh launch, while the preferences and
    // the recorded events of earlier launches stay; the once-per-installation checks rest on that.
    EndEngine();
    // Set before the controller is added, so that the SDK already knows the attribution when the
    // controller starts.
    AttributionSdk::SetAttribution(std::move(attribution));
    Add<AdjustController>("Attribution");
    Frames(3);
  }
  static bool Logged() { return engine::Prefs::GetInt("AttributionLogged") == 1; }
};

// "Some Net Installs" loses the word and both blanks; "InstallsInstalls" shows that each
// occurrence goes, even when nothing is left.
TEST_F(AttributionTest, TheNetworkLosesItsInstallsWordAndItsBlanks) {
  EXPECT_EQ(AdjustController::CleanNetworkName("Some Net Installs"), "SomeNet");
  EXPECT_EQ(AdjustController::CleanNetworkName("Organic Installs"), "Organic");
  EXPECT_EQ(AdjustController::CleanNetworkName("Ad Network X"), "AdNetworkX");
  EXPECT_EQ(AdjustController::CleanNetworkName("InstallsInstalls"), "");
}

TEST_F(AttributionTest, TheAttributionIsReportedOncePerInstallation) {
  // With the flag already true, the report goes out within the launch's own frames instead of
  // waiting for the Initialized event.
  game::FirebaseRemoteConfigController::IsInitialized = true;
  Launch(Record("Some Net Installs"));
  // One report makes two events: one named after the cleaned network and without parameters, then
  // one with a fixed name that carries the whole record.
  EXPECT_EQ(AnalyticsNames(), (std::vector<std::string>{"c_adj_SomeNet", "c_adjust_attribution"}));
  const auto events = platform::analytics::AnalyticsSdk::Events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_TRUE(events[0].at("parameters").as_object().empty());
  std::vector<std::pair<std::string, std::string>> parameters;
  // Copying the pairs in the order they are stored makes the comparison below check the order too,
  // and as_string requires the cost to be text like the rest.
  for (const auto& [key, value] : events[1].at("parameters").as_object())
    parameters.emplace_back(key, std::string(value.as_string()));
  EXPECT_EQ(parameters,
            (std::vector<std::pair<std::string, std::string>>{{"trackerToken", "tok123"},
                                                              {"trackerName", "Tracker"},
                                                              {"network", "Some Net Installs"},
                                                              {"campaign", "Spring"},
                                                              {"adgroup", "Group"},
                                                              {"creative", "Banner"},
                                                              {"clickLabel", "Label"},
                                                              {"costType", "CPI"},
                                                              {"costAmount", "0.25"},
                                                              {"costCurrency", "EUR"},
                                                              {"fbInstallReferrer", "ref"}}));
  EXPECT_TRUE(Logged());
  // The preference keeps the cleaned name, while the "network" parameter above still has its
  // blanks and its last word.
  EXPECT_EQ(engine::Prefs::GetString("AdjustNetworkName"), "SomeNet");

  // A later launch whose attribution changed asks nothing and reports nothing.
  Launch(Record("Other"));
  // Still the two events of the first launch; a second report would make it four.
  EXPECT_EQ(AnalyticsNames().size(), 2u);
}

TEST_F(AttributionTest, AnAttributionWithoutNetworkWaitsForALaterLaunch) {
  game::FirebaseRemoteConfigController::IsInitialized = true;
  Attribution noCost = Record("");
  noCost.costAmount.reset();
  Launch(noCost);
  EXPECT_TRUE(AnalyticsNames().empty());
  // Checks for the key itself, since Logged() would also be false if a 0 had been stored. Without
  // the mark, the next launch can still report.
  EXPECT_FALSE(engine::Prefs::HasKey("AttributionLogged"));

  noCost.network = "Organic";
  Launch(noCost);
  EXPECT_EQ(AnalyticsNames(), (std::vector<std::string>{"c_adj_Organic", "c_adjust_attribution"}));
  // A missing cost amount is sent as empty text and its parameter is not left out.
  EXPECT_EQ(platform::analytics::AnalyticsSdk::Events()[1].at("parameters").at("costAmount"), "");
}

TEST_F(AttributionTest, AReportWaitsForTheRemoteConfigurationAndGoesOutOnce) {
  Launch(Record("First"));
  EXPECT_TRUE(AnalyticsNames().empty());
  // The remote configuration never came up in that run.
  // Now the SDK knows the first attribution from the start and learns a changed one, which it
  // hands over first: both wait, and the first to wait is reported.
  Launch(Record("Second"));
  EXPECT_TRUE(AnalyticsNames().empty());
  // The join makes sure the event has been raised in full before the frames run; the waiting
  // report then has two frames to go out.
  std::thread([] { game::FirebaseRemoteConfigController::Initialized.Invoke(); }).join();
  Frames(2);
  // Two attributions waited but only one pair of events follows, so the report of "First" must be
  // dropped once "Second" has gone out.
  EXPECT_EQ(AnalyticsNames(), (std::vector<std::string>{"c_adj_Second", "c_adjust_attribution"}));
  EXPECT_TRUE(Logged());
}

TEST_F(AttributionTest, AReportAfterTheRemoteConfigurationCameUpWithoutItsDependenciesGoesOut) {
  // Raised on a worker while the dependencies were missing, so IsInitialized stays false.
  AttributionSdk::SetAttribution(Record("Late Net"));
  Engine();
  // Raised before any controller exists and not raised again, so a controller that relied on its
  // own subscription alone would wait for good.
  std::thread([] { game::FirebaseRemoteConfigController::Initialized.Invoke(); }).join();
  Add<AdjustController>("Attribution");
  Frames(3);
  EXPECT_EQ(AnalyticsNames(), (std::vector<std::string>{"c_adj_LateNet", "c_adjust_attribution"}));
  EXPECT_TRUE(Logged());
}

TEST_F(AttributionTest, EachMilestoneEventIsSentOncePerInstallation) {
  using game::AdjustEventController;
  Engine();
  const std::vector<std::string> tokens{
      AdjustEventController::EARN_8_STAR(), AdjustEventController::EARN_10_STAR(),
      AdjustEventController::EARN_15_STAR(), AdjustEventController::EARN_20_STAR(),
      AdjustEventController::EARN_25_STAR()};
  // The second round repeats the same five tokens after the first round has had its frames, so ten
  // calls must leave five events.
  for (int round = 0; round < 2; ++round) {
    for (const std::string& token : tokens) AdjustEventController::SendAdjustEvent(token);
    Frames(3);
  }
  std::vector<std::string> sent;
  for (const auto& event : AttributionSdk::Events()) {
    EXPECT_EQ(event.at("transactionId"), event.at("token"));
    sent.emplace_back(event.at("token").as_string());
  }
  // Compares the whole list, so the events must also go out in the order they were asked for.
  EXPECT_EQ(sent, tokens);
}

TEST_F(AttributionTest, TheQueriesAnswerWhatTheSdkKnowsWhenItAnswers) {
  Engine();
  // Asked with no controller in the scene: the query must still finish, with empty text, and not
  // stay pending.
  auto before = AdjustController::GetAdIdAsync();
  Frames(1);
  ASSERT_TRUE(before.IsDone());
  EXPECT_EQ(before.Get(), "");

  // With 1 set, the first identifier query below comes back empty and the second brings the
  // identifier.
  AttributionSdk::SetUnknownAdidAsks(1);
  AttributionSdk::SetAttribution(Record("Net"));
  Add<AdjustController>("Attribution");
  Frames(2);
  auto first = AdjustController::GetAdIdAsync();
  auto attribution = AdjustController::GetAttributionAsync();
  // The answer comes with a later frame and not inside the call, so callers can't read it straight
  // away.
  EXPECT_FALSE(first.IsDone());
  Frames(1);
  EXPECT_EQ(first.Get(), "");
  ASSERT_TRUE(attribution.Get().has_value());
  EXPECT_EQ(attribution.Get()->network, "Net");
  auto second = AdjustController::GetAdIdAsync();
  Frames(1);
  const std::string adId = second.Get();
  // Only the length is fixed here; the value is kept to be compared with that of the later launch.
  EXPECT_EQ(adId.size(), 32u);

  // The SDK keeps its identifier for the installation, and a launch that learns nothing new
  // leaves its state file as it is (the mark after the object stays).
  EndEngine();
  const std::filesystem::path state = dir_ / "attribution-state.json";
  // The temporary stream closes at the end of this statement, so the blank is in the file before
  // the next launch starts.
  std::ofstream(state, std::ios::app) << " ";
  AttributionSdk::SetAttribution(Record("Net"));
  Add<AdjustController>("Attribution");
  Frames(1);
  auto later = AdjustController::GetAdIdAsync();
  Frames(1);
  EXPECT_EQ(later.Get(), adId);
  EndEngine();
  // Read only after the engine has ended, so that anything written while it shuts down would show
  // as well.
  std::ifstream in(state);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find(adId), std::string::npos);
  EXPECT_TRUE(text.ends_with("} ")) << text;
}

TEST_F(AttributionTest, ASecondControllerRemovesOnlyItsComponent) {
  auto& first = Add<AdjustController>("Attribution");
  Add<AdjustController>("Later");
  Frames(1);
  EXPECT_EQ(AdjustController::instance(), &first);
  // The surplus component is gone but its object stays, so other components on the same object
  // would not be lost with it.
  EXPECT_EQ(Engine().FindByPath("Later")->GetComponent<AdjustController>(), nullptr);
  EXPECT_NE(Engine().FindByPath("Later"), nullptr);
}

class SocialStartTest : public StandInEngineTest {
 protected:
  SocialStartTest() {
    Engine();
    // Counts the notices that initialisation has ended; the tests compare this count with the
    // activations.
    handler_ = game::FacebookController::AddOnFacebookInitialized([this] { ++initialized_; });
  }
  // The callback holds this fixture's address and is registered with the class, not with an object
  // of the test, so it must be removed before the fixture goes.
  ~SocialStartTest() override { game::FacebookController::RemoveOnFacebookInitialized(handler_); }
  // Counts everything the social SDK recorded, so an expected 1 also rules out any other event.
  static size_t Activations() { return platform::social::SocialSdk::Events().size(); }
  int initialized_ = 0;
  std::uint64_t handler_;
};

TEST_F(SocialStartTest, TheAppActivationIsReportedOnceTheSdkIsReady) {
  Add<game::FacebookController>("Social");
  // A second controller in the same run must add neither an activation nor a notice.
  Add<game::FacebookController>("Duplicate");
  Frames(3);
  EXPECT_EQ(Activations(), 1u);
  EXPECT_EQ(initialized_, 1);
}

TEST_F(SocialStartTest, AFailedInitialisationReportsNothing) {
  platform::social::SocialSdk::SetInitFails(true);
  Add<game::FacebookController>("Social");
  Frames(3);
  EXPECT_EQ(Activations(), 0u);
  // The notice says that initialisation has ended, not that it succeeded: here one notice comes
  // with no activation.
  EXPECT_EQ(initialized_, 1);
}

TEST_F(SocialStartTest, AnSdkReadyAtTheStartIsActivatedAtOnce) {
  // The SDK is brought up directly and given a frame to finish, so the controller finds it ready.
  platform::social::SocialSdk::Init(nullptr, nullptr);
  Frames(1);
  Add<game::FacebookController>("Social");
  Frames(2);
  EXPECT_EQ(Activations(), 1u);
  // The controller had no initialisation of its own to wait for, so it activates the app without
  // raising the notice.
  EXPECT_EQ(initialized_, 0);
}

}  // namespace
}  // namespace gametest

// The remote configuration over its stand-in SDK on the main scene: the built-in values, the
// values of an earlier launch's activation, the capping countdown that follows them, and the
// failures that leave the built-in values in place.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "foundation/MyUtil.h"
#include "platform/remoteconfig/RemoteConfigSdk.h"
#include "services/remoteconfig/FirebaseRemoteConfigController.h"
#include "tests/support/game/GameplayTest.h"

namespace gameplaytest {
namespace {

using game::FirebaseRemoteConfigController;
using platform::remoteconfig::DependencyStatus;
using platform::remoteconfig::FetchOutcome;
using platform::remoteconfig::RemoteConfigSdk;
using Tarvo::TarvoLibs::Utils::MyUtil;

// Runs the remote configuration through several launches within one test, because values fetched
// in one launch are read by the next. Launch() sets the server's answer, starts the engine and
// hands back that launch's controller; Relaunch() ends the engine but keeps the data directory, so
// what was stored carries over. The tests then compare the getters with the built-in values or the
// served ones, and watch the Initialized event, the cache file and the log.
class RemoteConfigTest : public GameplayTest {
 protected:
  // Starts a launch whose server answers as `options` say; counts the Initialized events.
  FirebaseRemoteConfigController& Launch(const RemoteConfigSdk::Options& options) {
    // The options and the counting handler have to be in place before the engine starts, since the
    // start itself triggers the fetch and raises the event.
    RemoteConfigSdk::SetOptions(options);
    FirebaseRemoteConfigController::Initialized.Add([this] { ++initializedEvents_; });
    Engine();
    return *FirebaseRemoteConfigController::instance();
  }
  void Relaunch() {
    EndEngine();
    // Counting restarts so that the next launch can again be expected to raise the event exactly
    // once.
    initializedEvents_ = 0;
  }
  // A successful fetch leaves this file behind and a failed one must not, so it shows whether a
  // launch stored something for the next.
  bool Cached() const { return std::filesystem::exists(dataDir_ / "remote_config.json"); }

  static void ExpectBuiltIn(const FirebaseRemoteConfigController& config) {
    EXPECT_EQ(config.GetFirstInterstitialShow(), 5);
    EXPECT_EQ(config.GetInterstitialCap(), 120);
    EXPECT_EQ(config.GetAfterRewardedIntDelay(), 30);
    EXPECT_EQ(config.rate_us_android.Load(), "[4, 5, 5]");
    EXPECT_EQ(config.rate_us_iOS.Load(), "[4, 5, 5]");
  }

  std::atomic<int> initializedEvents_ = 0;
};

TEST_F(RemoteConfigTest, FetchedValuesApplyFromTheNextLaunchAndFeedTheCappingCountdown) {
  RemoteConfigSdk::Options server;
  // 4294967356 is 2^32 + 60, so keeping the low 32 bits gives 60. The delay is a number written as
  // a string and must still be read as 10.
  server.values =
      R"({"first_interstitial_level": 2, "interstitial_capping_seconds": 4294967356,
          "after_rewarded_int_delay": "10", "rate_us_android": "[3,6]", "rate_us_iOS": "[1]"})";
  {
    auto& config = Launch(server);
    // The values are read before the activation has finished: the defaults, this first time.
    ExpectBuiltIn(config);
    EXPECT_TRUE(FirebaseRemoteConfigController::IsInitialized);
    EXPECT_EQ(initializedEvents_, 1);
    EXPECT_TRUE(Cached());
  }
  Relaunch();
  // The server now answers with an empty set, so the values expected below can come only from what
  // the launch before stored.
  server.values = "{}";
  auto& config = Launch(server);
  EXPECT_EQ(config.GetFirstInterstitialShow(), 2);
  EXPECT_EQ(config.GetInterstitialCap(), 60) << "only the low 32 bits are kept";
  EXPECT_EQ(config.GetAfterRewardedIntDelay(), 10);
  EXPECT_EQ(config.GetRateScreenShowLevel(0), 3);
  EXPECT_EQ(config.GetRateScreenShowLevel(1), 6);
  // "[3,6]" has no third entry, so index 2 falls back to 5.
  EXPECT_EQ(config.GetRateScreenShowLevel(2), 5);
  EXPECT_EQ(config.rate_us_iOS.Load(), "[4, 5, 5]") << "never read remotely";

  MyUtil::SetTimeValueForInterstitial(MyUtil::InterstitialTimeValues::InterstitialShowed);
  // The countdown starts one below the cap: 60 - 1 = 59.
  EXPECT_EQ(MyUtil::remainingTimeForInterstitial, 59);
  MyUtil::SetTimeValueForInterstitial(MyUtil::InterstitialTimeValues::RewardedShowed);
  // The delay after a rewarded ad is added to what is left instead of replacing it: 59 + 10 - 1 =
  // 68.
  EXPECT_EQ(MyUtil::remainingTimeForInterstitial, 68);

  // The launch before fetched an empty set and activated it: the launch after is back to the
  // built-in values.
  Relaunch();
  ExpectBuiltIn(Launch(server));
}

TEST_F(RemoteConfigTest, FailuresKeepTheBuiltInValues) {
  struct Case {
    const char* name;
    std::function<void(RemoteConfigSdk::Options&)> configure;
    bool initialized;
    const char* logged;
  };
  // Each row spoils one thing in an otherwise working server. Missing dependencies are the one
  // failure that leaves IsInitialized false; after a failed fetch or unusable values it is still
  // true.
  const Case cases[] = {
      {"dependencies missing",
       [](auto& o) { o.dependencies = DependencyStatus::UnavailableMissing; }, false, nullptr},
      {"fetch error", [](auto& o) { o.fetchOutcome = FetchOutcome::Error; }, true, nullptr},
      {"throttled", [](auto& o) { o.fetchOutcome = FetchOutcome::Throttled; }, true, nullptr},
      {"canceled", [](auto& o) { o.fetchOutcome = FetchOutcome::Canceled; }, true, nullptr},
      {"timed out",
       [](auto& o) {
         o.fetchSeconds = 3;
         o.fetchTimeoutSeconds = 1;
       },
       true, nullptr},
      {"not JSON", [](auto& o) { o.values = "{first_interstitial_level: 1"; }, true,
       "The remote configuration in setting remote_config_values is not used"},
      {"missing file", [](auto& o) { o.valuesFile = "no-such-file.json"; }, true,
       "The remote configuration file cannot be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RemoteConfigSdk::Options server;
    // The served 1 differs from the built-in 5, so a value that slipped through a failure would be
    // noticed.
    server.values = R"({"first_interstitial_level": 1})";
    c.configure(server);
    // Two launches are needed: a value wrongly stored by the first would show only in the second.
    for (int launch = 0; launch < 2; ++launch) {
      auto& config = Launch(server);
      ExpectBuiltIn(config);
      // The event is raised even when the dependencies are missing, so waiting handlers are
      // released in either case. One call in the second launch also means that the first launch's
      // handler did not survive the engine's end.
      EXPECT_EQ(initializedEvents_, 1);
      EXPECT_EQ(FirebaseRemoteConfigController::IsInitialized.load(), c.initialized);
      EXPECT_FALSE(Cached());
      Relaunch();
    }
    if (c.logged) {
      EXPECT_TRUE(log_.Has(c.logged));
    }
  }
}

TEST_F(RemoteConfigTest, InitializedStaysRaisedForHandlersAddedLaterOnTheMainThread) {
  RemoteConfigSdk::Options server;
  server.dependencies = DependencyStatus::UnavailableMissing;
  Launch(server);
  ASSERT_EQ(initializedEvents_, 1);
  const std::thread::id mainThread = std::this_thread::get_id();
  std::vector<std::thread::id> ranOn;
  auto late = [&] { ranOn.push_back(std::this_thread::get_id()); };
  FirebaseRemoteConfigController::Initialized.Add(late);
  EXPECT_EQ(ranOn, std::vector<std::thread::id>{mainThread}) << "at once";
  // The join ensures that the worker has finished adding its handler, so the unchanged size below
  // means the handler was deferred and not merely late.
  std::thread([&] { FirebaseRemoteConfigController::Initialized.Add(late); }).join();
  EXPECT_EQ(ranOn.size(), 1u) << "a worker's handler waits for the main thread";
  // Running frames lets the main thread pick up the deferred handler. Both calls therefore happen
  // on one thread, and ranOn needs no lock.
  Advance(0.1);
  EXPECT_EQ(ranOn, (std::vector<std::thread::id>{mainThread, mainThread}));
  EXPECT_EQ(initializedEvents_, 1) << "the first handler ran once";
}

TEST_F(RemoteConfigTest, ARemoteValueThatIsNoNumberKeepsItsFieldAndIsLoggedOnce) {
  const auto file = dataDir_ / "remote.json";
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // launch reads it.
  std::ofstream(file) << R"({"first_interstitial_level": "soon", "after_rewarded_int_delay": 12})";
  RemoteConfigSdk::Options server;
  server.valuesFile = "remote.json";
  Launch(server);
  // The first launch fetches the file's values and the second applies them. The bad entry must not
  // keep its valid neighbour, 12, from being applied.
  Relaunch();
  auto& config = Launch(server);
  EXPECT_EQ(config.GetFirstInterstitialShow(), 5);
  EXPECT_EQ(config.GetAfterRewardedIntDelay(), 12);
  int lines = 0;
  for (const auto& line : log_.Lines()) {
    // The comparison adds 1 for a matching line and 0 otherwise.
    lines += line.find("The remote value first_interstitial_level is not used") != line.npos;
  }
  EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace gameplaytest

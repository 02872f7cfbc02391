// The ads, the consent and the remote configuration in the game program, played headless
// through its driver: the consent form of a first start before any ad, a remote value from the
// stand-in's file, and a run whose ads never load.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/ScriptedRun.h"

namespace {

// Plays the first turn of house 1 and shows what is on screen once its result popup is closed.
constexpr const char* kFirstTurn =
    "until-idle\n"
    "tap Town/Menu/Houses/House1\n"
    "advance 3\n"
    "tap Town/GamePlay/MainContainer/Choice0\n"
    "advance 2\n"
    "tap Popups/PopupResult/Panel/Ok\n"
    "advance 1\n"
    "dump\n"
    "quit\n";

class AdsProgramTest : public ::testing::Test {
 protected:
  AdsProgramTest() {
    dir_ = std::filesystem::temp_directory_path() /
           ("vantora-ads-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "data");
  }
  ~AdsProgramTest() override { std::filesystem::remove_all(dir_); }

  // Runs the program on the test's data directory with `flags` and the script; its output.
  std::string Play(const std::string& flags, const std::string& script) {
    const auto run = e2etest::ScriptedRun::Play(dir_ / "data", flags, script);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return run.output;
  }
  // The lines of the run's log that contain `part`.
  int LogLines(const std::string& part) {
    std::ifstream log(dir_ / "data" / "vantora.log");
    int count = 0;
    for (std::string line; std::getline(log, line);) count += line.find(part) != line.npos;
    return count;
  }
  static bool Shows(const std::string& output, const std::string& line) {
    return output.find(line) != std::string::npos;
  }

  std::filesystem::path dir_;
};

TEST_F(AdsProgramTest, TheFirstStartAsksForConsentAndTheAdsStartOnlyAfterIt) {
  const std::string eea = "--set consent_geography=EEA";
  std::string output = Play(eea,
                            "until-idle\n"
                            "advance 10\n"
                            "dump\n"
                            "tap-label Consent\n"
                            "advance 1\n"
                            "dump\n"
                            "quit\n");
  const size_t answered = output.find("\nok\nok\n");
  ASSERT_NE(answered, std::string::npos);
  const std::string before = output.substr(0, answered), after = output.substr(answered);
  EXPECT_TRUE(Shows(before, "ConsentForm\n"));
  EXPECT_FALSE(Shows(before, "AdBanner\n")) << "no ad before the answer";
  EXPECT_FALSE(Shows(after, "ConsentForm\n"));
  EXPECT_TRUE(Shows(after, "AdBanner\n"));
  EXPECT_EQ(LogLines("Ad SDK: initialised"), 1);

  // The answer is remembered: the next start asks nothing and starts the ads at once.
  output = Play(eea, "until-idle\ndump\nquit\n");
  EXPECT_FALSE(Shows(output, "ConsentForm\n"));
  EXPECT_TRUE(Shows(output, "AdBanner\n"));
}

TEST_F(AdsProgramTest, ARemoteValueFromTheStandInsFileBringsTheFirstInterstitialForward) {
  std::ofstream(dir_ / "data" / "remote.json") << R"({"first_interstitial_level": 0})";
  const std::string remote = "--set remote_config_file=remote.json";
  // A launch reads the values that were active when it fetched: the built-in ones the first
  // time, so no interstitial before five turns; the next launch has the fetched ones.
  EXPECT_FALSE(Shows(Play(remote, kFirstTurn), "AdOverlay\n"));
  const std::string output = Play(remote, kFirstTurn);
  EXPECT_TRUE(Shows(output, "AdOverlay\n"));
  EXPECT_TRUE(Shows(output, "Title \"Advertisement\""));
}

TEST_F(AdsProgramTest, WithNoAdToLoadTheGameGoesOnWithoutAdsAndLogsOneLinePerAdUnit) {
  std::ofstream(dir_ / "data" / "remote.json") << R"({"first_interstitial_level": 0})";
  const std::string flags =
      "--set remote_config_file=remote.json --set ads_banner_ready=false "
      "--set ads_interstitial_ready=false --set ads_rewarded_ready=false";
  // Failed loads are retried for ever, so these runs never become idle: they wait by time.
  Play(flags, "advance 5\nquit\n");
  std::string script = kFirstTurn;
  script.replace(0, script.find('\n'), "advance 5");
  // The loads keep failing while the player plays on (retried after 2, 4, 8 and 16 s): the
  // rewarded choice of the second turn cannot be taken, another one can.
  script.insert(script.find("dump"),
                "advance 40\n"
                "tap Town/GamePlay/MainContainer/Choice1\n"
                "advance 1\n"
                "tap Town/GamePlay/MainContainer/Choice0\n"
                "advance 2\n");
  const std::string output = Play(flags, script);
  EXPECT_FALSE(Shows(output, "AdOverlay\n"));
  EXPECT_FALSE(Shows(output, "Text \"Advertisement\""));
  EXPECT_TRUE(Shows(output, "  PopupResult\n")) << "the next turn was played";
  for (const char* unit :
       {"the banner ad unit", "the interstitial ad unit", "the rewarded ad unit"}) {
    EXPECT_EQ(LogLines(std::string("Ad SDK: ") + unit), 2) << unit << ", once in each run";
  }
}

}  // namespace

// The ads and the consent in the game program, played headless through its driver: the consent
// form of a first start before any ad, and a run whose ads never load.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/E2eSupport.h"

namespace {

class AdsProgramTest : public e2etest::ProgramTest {
 protected:
  // Runs the program on the test's data directory with `flags` and the script; its output.
  std::string Run(const std::string& flags, const std::string& script) {
    return e2etest::RunProgram(dir_ / "data", dir_, script, flags);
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
};

TEST_F(AdsProgramTest, TheFirstStartAsksForConsentAndTheAdsStartOnlyAfterIt) {
  const std::string eea = "--set consent_geography=EEA";
  // (The town's first run waits for the player: these runs never become idle.)
  std::string output = Run(eea,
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
  output = Run(eea, "advance 6\ndump\nquit\n");
  EXPECT_FALSE(Shows(output, "ConsentForm\n"));
  EXPECT_TRUE(Shows(output, "AdBanner\n"));
}

TEST_F(AdsProgramTest, WithNoAdToLoadTheGameGoesOnWithoutAdsAndLogsOneLinePerAdUnit) {
  const std::string flags =
      "--set ads_banner_ready=false --set ads_interstitial_ready=false "
      "--set ads_rewarded_ready=false";
  // The loads are retried after 2, 4, 8 and 16 s while the player, who has seen the intro and
  // the town's welcome, opens the first story from its frame's bubble.
  std::filesystem::create_directories(dir_ / "data");
  std::ofstream(dir_ / "data" / "preferences.json")
      << R"({"version":1,"entries":{"AppfirstInitialized":{"int":1},)"
      << R"("ShowedTutorialWelcome":{"int":1}}})";
  const std::string output = Run(flags,
                                 "advance 40\n"
                                 "tap Popups/TutorialFirstFrame/Frame0\n"
                                 "advance 1\n"
                                 "dump\n"
                                 "quit\n");
  EXPECT_TRUE(Shows(output, "  PopupGameStartVezi\n"));
  EXPECT_FALSE(Shows(output, "AdOverlay\n"));
  EXPECT_FALSE(Shows(output, "Text \"Advertisement\""));
  for (const char* unit :
       {"the banner ad unit", "the interstitial ad unit", "the rewarded ad unit"}) {
    EXPECT_EQ(LogLines(std::string("Ad SDK: ") + unit), 1) << unit;
  }
}

}  // namespace

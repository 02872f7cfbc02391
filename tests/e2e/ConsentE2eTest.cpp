// The do-not-sell choice in the real program: a player in the custom region opens the panel from
// the settings, taps the switch, and the program is killed before anything else runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/e2e/ChildProgram.h"
#include "tests/e2e/E2eSupport.h"

namespace {

using e2etest::Child;

class ConsentE2eTest : public e2etest::ProgramTest {
 protected:
  // The program headless on its own data, for a player in California.
  Child StartGame() {
    return Child({VANTORA_PROGRAM, "--headless", "--data-dir", (dir_ / "data").string(), "--set",
                  R"(geolocation_answer={"country": "US", "region": "California"})"});
  }
  // Opens the do-not-sell panel from the settings and taps its switch.
  static void TapDoNotSell(Child& game) {
    for (const char* command : {"until-idle", "tap TopBar/SettingsButton", "advance 1.6",
                                "tap Town/Settings/MainContainer/PrivacySettingsButton",
                                "advance 0.5", "tap Consent/CustomGdpr/Panel/DoNotSell/Switch"}) {
      ASSERT_EQ(game.Do(command), "ok") << command;
    }
  }
  std::string Preferences() {
    std::ifstream in(dir_ / "data" / "preferences.json");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(ConsentE2eTest, TheDoNotSellChoiceOutlivesAKillRightAfterTheTap) {
  IntroductionsSeen();
  {
    Child game = StartGame();
    TapDoNotSell(game);
    game.Kill();
  }
  EXPECT_NE(Preferences().find(R"("com.tarvogdpr.doNotSell":{"int":1})"), std::string::npos)
      << Preferences();

  // The next start has the choice: the same tap now opts back in.
  Child game = StartGame();
  TapDoNotSell(game);
  game.Kill();
  EXPECT_NE(Preferences().find(R"("com.tarvogdpr.doNotSell":{"int":0})"), std::string::npos)
      << Preferences();
}

}  // namespace

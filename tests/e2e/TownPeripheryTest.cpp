// The town's periphery played through the game program: the splash and the intro of a first run
// and the town's first bubbles, the help popup's pages, the settings' switches kept from run to
// run, and the quit confirmation of the back key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/E2eSupport.h"

namespace e2etest {
namespace {

class TownPeripheryTest : public ProgramTest {
 protected:
  // The program on standard input (errors do not stop it); its answers, one a command.
  std::vector<std::string> Answers(const std::string& commands) {
    Result result = Play("--headless --seed 7", commands);
    EXPECT_EQ(result.exitCode, 0);
    std::vector<std::string> answers;
    size_t start = 0;
    for (size_t end; (end = result.output.find('\n', start)) != std::string::npos;
         start = end + 1) {
      answers.push_back(result.output.substr(start, end - start));
    }
    return answers;
  }
  std::string Preferences() {
    std::ifstream in(dir_ / "data" / "preferences.json");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static std::vector<std::string> Oks(size_t n) { return std::vector<std::string>(n, "ok"); }
};

TEST_F(TownPeripheryTest, AFirstRunShowsTheSplashAndTheIntroOnceThenTheTownsBubbles) {
  EXPECT_EQ(Answers("frames 1\n"
                    "expect Splash/Logo/Name DADIRAV\n" +
                    kFirstStartToTheWelcome +
                    "tap Popups/TutorialWelcome/Frame0\n"
                    "quit\n"),
            Oks(11));
  // Again: the splash, no intro, and the hand bubble on frame 0 while no house is finished.
  EXPECT_EQ(
      Answers("frames 1\n"
              "expect Splash/Logo/Name DADIRAV\n"
              "advance 7\n"
              "tap Popups/PopupIntro/Text1/Next\n"
              "tap Popups/TutorialFirstFrame/Frame0\n"
              "quit\n"),
      (std::vector<std::string>{
          "ok", "ok", "ok", "error: no object at \"Popups/PopupIntro/Text1/Next\"", "ok", "ok"}));
}

TEST_F(TownPeripheryTest, TheHelpPopupShowsThePricesAndPagesThroughItsSlides) {
  IntroductionsSeen();
  const std::string slides = "tap Popups/PopupHowTo/Panel/Slide";
  auto answers = Answers(
      "until-idle\n"
      "tap TopBar/HowToButton\n"
      "advance 0.6\n"
      "expect Popups/PopupHowTo/Panel/Slide3/Refresh/Price x25\n"
      "expect Popups/PopupHowTo/Panel/Slide3/AddTurn/Price x75\n" +
      slides + "1/Prev\n" + slides + "0/Next\nadvance 1.1\n" + slides + "1/Next\nadvance 1.1\n" +
      slides + "2/Next\nadvance 1.1\n" + slides + "3/Prev\nadvance 1.1\n" + slides +
      "2/Prev\nadvance 1.1\n"
      "tap-label CLOSE\n"
      "tap Popups/PopupHowTo/Panel/Close\n");
  ASSERT_EQ(answers.size(), 18u);
  EXPECT_EQ(answers[5],
            "error: the tap on \"Popups/PopupHowTo/Panel/Slide1/Prev\" lands on "
            "\"Popups/PopupHowTo/Panel/Slide3/Prev\"")
      << "slide 1 waits off screen";
  answers[5] = "ok";
  EXPECT_EQ(answers[17], "error: no object at \"Popups/PopupHowTo/Panel/Close\"");
  answers[17] = "ok";
  EXPECT_EQ(answers, Oks(18)) << "each shown slide takes its taps";
}

TEST_F(TownPeripheryTest, TheSoundAndMusicSwitchesAreKeptFromRunToRun) {
  IntroductionsSeen();
  const std::string open =
      "until-idle\n"
      "tap TopBar/SettingsButton\n"
      "advance 1.6\n";
  EXPECT_EQ(Answers(open + "tap Town/Settings/MainContainer/Sound\n"
                           "tap Town/Settings/MainContainer/Music\n"
                           "quit\n"),
            Oks(6));
  EXPECT_NE(Preferences().find(R"("soundOn":{"int":0})"), std::string::npos) << Preferences();
  EXPECT_NE(Preferences().find(R"("musicOn":{"int":0})"), std::string::npos);
  // The next run starts with both off: a tap turns the sound back on.
  EXPECT_EQ(Answers(open + "tap Town/Settings/MainContainer/Sound\nquit\n"), Oks(5));
  EXPECT_NE(Preferences().find(R"("soundOn":{"int":1})"), std::string::npos) << Preferences();
  EXPECT_NE(Preferences().find(R"("musicOn":{"int":0})"), std::string::npos);
}

TEST_F(TownPeripheryTest, TheBackKeyOnTheTownAsksBeforeQuitting) {
  IntroductionsSeen();
  const std::string yes = "tap Popups/PopupWarningQuitGame/Panel/Yes\n";
  const std::string gone = "error: no object at \"Popups/PopupWarningQuitGame/Panel/Yes\"";
  EXPECT_EQ(Answers("until-idle\n"
                    "back\n"
                    "advance 0.6\n"
                    "expect Popups/PopupWarningQuitGame/Panel/Title \"QUIT GAME\"\n"
                    "tap-label CANCEL\n" +
                    yes +
                    "back\n"
                    "advance 0.6\n"
                    "back\n" +
                    yes +
                    "back\n"
                    "advance 0.6\n"
                    "tap-label YES\n"
                    "dump\n"),
            (std::vector<std::string>{"ok", "ok", "ok", "ok", "ok", gone, "ok", "ok", "ok", gone,
                                      "ok", "ok", "ok"}))
      << "yes ends the run: the last command gets no answer";
}

}  // namespace
}  // namespace e2etest

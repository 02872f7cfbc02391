/*
 * Feeds command scripts to the headless driver and compares its whole output, line by line, with
 * what is expected. The fixture builds a small menu whose button changes a label, so a tap can be
 * seen through a later expect or dump. Time, scene loading and the back key are checked from the
 * engine's side, through its clock and through behaviours that record what they saw.
 */
#include <sstream>

#include "engine/present/HeadlessDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "tests/support/EngineTest.h"

namespace enginetest {
namespace {

using engine::Button;
using engine::Label;
using engine::SceneObject;
using testsupport::EngineTest;
using testsupport::Recorder;

// Holds the menu that the scripts act on and the exit code of the latest Run, which the tests read
// after the call.
class HeadlessDriverTest : public EngineTest {
 protected:
  HeadlessDriverTest() {
    auto& menu = SceneObject::Create("Menu");
    auto& play = SceneObject::Create("Play Button", &menu);
    auto& button = play.AddComponent<Button>();
    SceneObject::Create("Text", &play).AddComponent<Label>().SetText("Play");
    auto& status = SceneObject::Create("Status", &menu).AddComponent<Label>();
    status.SetText("idle");
    // The capture refers to the label itself, not to the constructor's local name for it, so it
    // stays valid after the constructor for as long as the label lives.
    button.AddListener([&status] { status.SetText("playing \"now\""); });
    auto& locked = SceneObject::Create("Locked", &menu);
    locked.AddComponent<Button>().SetInteractable(false);
    SceneObject::Create("Hidden", &menu).SetActive(false);
  }
  // The answer to `commands`, and whether every command went well.
  std::string Run(const std::string& commands, bool stopOnError = true) {
    std::istringstream in(commands);
    std::ostringstream out;
    // A new driver for each call, over the same engine: labels, clock and scenes carry on from one
    // Run to the next.
    engine::HeadlessDriver driver(engine_, out);
    code_ = driver.Run(in, stopOnError);
    return out.str();
  }
  int code_ = 0;
};

TEST_F(HeadlessDriverTest, TapsAndChecksAndDumpsTheTree) {
  // The first dump leaves out the inactive object and marks only the interactable button. It
  // answers with its tree and then an ok, so the three oks belong to dump, tap and the first
  // expect. The second expect fails because the whole text has to match, and the last dump is not
  // reached.
  EXPECT_EQ(Run("dump\n"
                "tap \"Menu/Play Button\"\n"
                "expect Menu/Status playing \"now\"\n"
                "expect Menu/Status playing\n"
                "dump\n"),
            "Menu\n"
            "  Play Button #button\n"
            "    Text \"Play\"\n"
            "  Status \"idle\"\n"
            "  Locked\n"
            "ok\n"
            "ok\n"
            "ok\n"
            "error: \"Menu/Status\" shows \"playing \\\"now\\\"\", not \"playing\"\n");
  EXPECT_EQ(code_, 1) << "a script stops at its first error";
  // Comments and blank lines get no answer, so four lines give two oks. The text may be quoted
  // with escapes or, as above, bare.
  EXPECT_EQ(Run("# a comment\n\nexpect Menu/Status \"playing \\\"now\\\"\"\ntap-label Play\n"),
            "ok\nok\n");
}

TEST_F(HeadlessDriverTest, CommandsThatCannotBeDoneAnswerWithAnError) {
  // The limits meet at one hour: 216000 frames are 3600 seconds at 60 frames a second. The huge
  // frame count still fits in 64 bits, so it is the range that refuses it.
  EXPECT_EQ(Run("tap Menu/Nothing\n"
                "tap Menu/Hidden\n"
                "tap Menu/Status\n"
                "tap Menu/Locked\n"
                "tap-label Stop\n"
                "expect Menu/Locked x\n"
                "frames -1\n"
                "frames 1000000000000000000\n"
                "advance soon\n"
                "advance 1e20\n"
                "advance 3600.5\n"
                "until-idle 1e9\n"
                "set-time noon\n"
                "jump\n"
                "frames 2\n",
                false),
            "error: no object at \"Menu/Nothing\"\n"
            "error: \"Menu/Hidden\" is not active\n"
            "error: nothing at \"Menu/Status\" takes a tap\n"
            "error: the button at \"Menu/Locked\" is not interactable\n"
            "error: no button labelled \"Stop\"\n"
            "error: \"Menu/Locked\" has no label\n"
            "error: frames needs a whole number of frames from 0 to 216000\n"
            "error: frames needs a whole number of frames from 0 to 216000\n"
            "error: advance needs a number of seconds from 0 to 3600\n"
            "error: advance needs a number of seconds from 0 to 3600\n"
            "error: advance needs a number of seconds from 0 to 3600\n"
            "error: until-idle takes a number of seconds from 0 to 3600\n"
            "error: set-time needs a date and time like 2024-05-01T12:00:00Z\n"
            "error: unknown command \"jump\"\n"
            "ok\n");
  EXPECT_EQ(code_, 0) << "standard input goes on after errors";
}

engine::Routine Sleep(double seconds) { co_await engine::WaitSeconds(seconds); }

// Never finishes, so the engine cannot become idle while it runs.
engine::Routine Forever() {
  for (;;) co_await engine::NextFrame();
}

TEST_F(HeadlessDriverTest, TimeMovesByFramesSecondsAndUntilIdle) {
  Run("frames 3\n");
  EXPECT_EQ(engine_.Clock().FrameCount(), 4) << "a first frame runs before the first command";
  Run("advance 0.5\n");
  // Four frames of 1/60 s and the half second make about 0.567 s. The second Run adds no first
  // frame of its own.
  EXPECT_NEAR(engine_.Clock().UnscaledTime(), 4.0 / 60 + 0.5, 1e-9);
  auto& owner = SceneObject::Create("Busy").AddComponent<Recorder>();
  owner.StartRoutine(Sleep(2));
  double before = engine_.Clock().UnscaledTime();
  EXPECT_EQ(Run("until-idle\n"), "ok\n");
  // A wait can end only at a frame, so the tolerance is a little more than one frame of about
  // 0.0167 s.
  EXPECT_NEAR(engine_.Clock().UnscaledTime() - before, 2.0, 0.02);
  owner.StartRoutine(Forever());
  EXPECT_EQ(Run("until-idle 1\n"), "error: still busy after 1 s (1 pending)\n");
}

TEST_F(HeadlessDriverTest, UntilIdleWaitsForTheBehavioursOfALoadedSceneToStart) {
  // Set only at the end of a chain: First is loaded, its update asks for Next, and the behaviour
  // there starts. An idle answer anywhere before that would leave it false.
  bool started = false;
  engine_.Scenes().Register("Next", [&] {
    SceneObject::Create("Next").AddComponent<Recorder>().onStart = [&] { started = true; };
  });
  engine_.Scenes().Register("First", [&] {
    SceneObject::Create("First").AddComponent<Recorder>().onUpdate = [&] {
      engine_.Scenes().Load("Next");
    };
  });
  engine_.Scenes().Load("First");
  EXPECT_EQ(Run("until-idle\n"), "ok\n");
  EXPECT_TRUE(started);
}

TEST_F(HeadlessDriverTest, OneBackPressIsDownForExactlyOneFrame) {
  int downFrames = 0;
  auto& watcher = SceneObject::Create("Watcher").AddComponent<Recorder>();
  watcher.onUpdate = [&] { downFrames += engine_.GetInput().BackKeyDown(); };
  // A key that stayed down during the frames would count more than 3, and two presses in a row
  // taken as one would count 2.
  EXPECT_EQ(Run("back\nframes 3\nback\nback\nframes 3\n"), "ok\nok\nok\nok\nok\n");
  EXPECT_EQ(downFrames, 3);
}

TEST_F(HeadlessDriverTest, QuitEndsTheRun) {
  // The single ok belongs to quit; the command after it is not answered.
  EXPECT_EQ(Run("quit\nframes 1\n"), "ok\n");
  EXPECT_TRUE(engine_.HasQuit());
}

}  // namespace
}  // namespace enginetest

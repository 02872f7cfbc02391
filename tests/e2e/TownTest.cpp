// The town map played headless from a first start, as a player taps: the intro, the map with
// its first-run slides and welcome, a frame's tap through its story-start popup into the life,
// and the return after a life with a task done (stars to the frame, the next house opened and
// slid to, the back key through the panels and the quit question); the town screen in the
// window, and the program started again on the same files.
#include "tests/support/game/TownTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/Prefs.h"
#include "story/data/DataManagerNEW.h"
#include "story/data/GameProggressSaveData.h"
#include "story/popups/PopupGameFinish.h"
#include "tests/e2e/E2eSupport.h"
#include "tests/e2e/WindowShot.h"
#include "town/FrameScript.h"
#include "town/PopupGameStartSlaytOthers.h"
#include "town/PopupGameStartSlaytVezi.h"
#include "town/PopupTutorial.h"
#include "town/PopupWarningQuitGame.h"

namespace towntest {
namespace {

using game::DataManagerNEW;

class TownE2eTest : public TownTest {
 protected:
  TownE2eTest() { townIntroductionsSeen_ = false; }
};

// CONTINUE takes its tap while the decoration button shows beside it.
TEST_F(TownTest, ContinueIsTappedWhileTheDecorationButtonShows) {
  Engine();
  engine::Prefs::SetInt("c_launch_life", 0);
  engine::Prefs::SetInt(game::FrameScript::PresentedKey(1), 1);
  DataManagerNEW::SetLastSuccessFrameIndex(0);
  Frame(1).RefreshFrame();
  SetStars(0, {1, 1, 1});
  SetStars(1, {1, 0, 0});
  Menu().SetVisibilityOfButtonDecoration(game::MenuManagerNEW::MakeControl::MustMakeControl);
  Menu().SetVisibilityOfButtonContinueLife();
  Advance(1.5);
  ASSERT_TRUE(Menu().buttonShowDecoration->Owner().ActiveInHierarchy());
  ASSERT_TRUE(Menu().buttonShowDecoration->Interactable());
  ASSERT_TRUE(Do("tap Town/Menu/ContinueLife"));
  ASSERT_TRUE(AdvanceUntil([this] { return TopPopup() != nullptr; }, 5));
  EXPECT_TRUE(TopPopup()->GetComponent<game::PopupGameStartSlaytOthers>());
  // And the decoration button takes its own.
  ASSERT_TRUE(Do("back"));
  ASSERT_TRUE(AdvanceUntil([this] { return Menu().activePanel == Panel::GamePlay; }, 2));
  Menu().BackButton_Clicked();
  Advance(3);
  ASSERT_TRUE(Menu().buttonShowDecoration->Owner().ActiveInHierarchy());
  ASSERT_TRUE(AdvanceUntil([this] { return Try("tap Town/Menu/Decoration").empty(); }, 5));
  EXPECT_FALSE(Menu().buttonShowDecoration->Interactable());
}

TEST_F(TownE2eTest, AFirstStartLeadsFromTheTownMapIntoALifeAndBackToTheNextHouse) {
  // After the intro the map slides to house 4 and back, then the welcome bubble points at house
  // 0's frame.
  Engine();
  EXPECT_EQ(Menu().activePanel, Panel::Menu);
  ASSERT_TRUE(PlayIntro());
  ASSERT_TRUE(AdvanceUntil([this] { return TopPopup() != nullptr; }, 12));
  auto* welcome = TopPopup()->GetComponent<game::PopupTutorial>();
  ASSERT_TRUE(welcome);
  ASSERT_TRUE(AdvanceUntil([&] { return welcome->isTypeWriterCompleted; }, 5));

  // The frame's tap closes the bubble and opens the story's four slides; the last starts the life.
  ASSERT_TRUE(Do("tap Popups/TutorialWelcome/Frame0"));
  ASSERT_TRUE(TopPopup() && TopPopup()->GetComponent<game::PopupGameStartSlaytVezi>());
  EXPECT_EQ(TextAt("Popups/PopupGameStartVezi/Panel/Slide1/Text"),
            "This is Vezi, the mayor of Tarvoville.");
  for (int slide = 1; slide <= 3; ++slide) {
    Advance(1.6);
    ASSERT_TRUE(
        Do("tap Popups/PopupGameStartVezi/Panel/Slide" + std::to_string(slide) + "/Button"));
  }
  Advance(2.5);
  ASSERT_TRUE(Do("tap-label START LIFE"));
  ASSERT_TRUE(AdvanceUntil([this] { return Menu().activePanel == Panel::GamePlay; }, 2));
  ASSERT_GT(PlayUntilLifeEnds(Thrive), 0) << "the life never ended";
  const int done = game::GameProggressSaveData::GetCompletedTaskCountByHouse(0);
  ASSERT_GE(done, 1);
  ASSERT_EQ(DataManagerNEW::LastSuccessFrameIndex(), 0);
  const int gems = DataManagerNEW::Diamonds();
  // Town object 0, which two stars would afford, counts as presented: this play follows the frames.
  engine::Prefs::SetInt("TownFurnitureAnimated_0", 1);
  engine::Prefs::Save();

  // Back in the town: the stars fly to the frame, the next house opens and the map slides to it.
  Advance(3);
  ASSERT_TRUE(Do("back"));
  EXPECT_EQ(Menu().activePanel, Panel::Menu);
  ASSERT_TRUE(AdvanceUntil([this] { return Frame(1).hand->ActiveSelf(); }, 20));
  EXPECT_EQ(Stars(0), done);
  EXPECT_EQ(TextAt("TopBar/Counters/StarCount/Value"), std::to_string(done));
  EXPECT_EQ(DataManagerNEW::Diamonds(), gems + (done == 3 ? 100 : 0)) << "the bar's first step";
  EXPECT_TRUE(Frame(1).isFrameUnlocked);
  EXPECT_FALSE(Frame(1).lockBG->ActiveSelf());
  EXPECT_NEAR(MapHeight(), -12.5f, 1e-3);
  EXPECT_FALSE(Blocked());
  Advance(5);

  // The back key walks the panels back to the menu, where it stays.
  for (const char* open : {"tap TopBar/SettingsButton", "tap TopBar/Counters/Gems"}) {
    ASSERT_TRUE(Do(open));
    EXPECT_NE(Menu().activePanel, Panel::Menu);
    Advance(1.3);
    ASSERT_TRUE(Do("back"));
    EXPECT_EQ(Menu().activePanel, Panel::Menu);
    Advance(1.5);
  }
  // On the menu the back key asks before quitting; again, it closes the question.
  ASSERT_TRUE(Do("back"));
  EXPECT_EQ(Menu().activePanel, Panel::Menu);
  ASSERT_TRUE(TopPopup() && TopPopup()->GetComponent<game::PopupWarningQuitGame>());
  Advance(0.6);
  ASSERT_TRUE(Do("back"));
  EXPECT_FALSE(TopPopup());

  // The town screen in the window: house 1's frame in its colour below the star bar, house 0's
  // full stars at the foot of the screen.
  const std::string shot = e2etest::WindowShot(Engine(), "town-screen.png");
  EXPECT_EQ(e2etest::PixelOf(shot, 60, 400), "#FFC13C");
  for (int star = 0; star < done; ++star) {
    EXPECT_EQ(e2etest::PixelOf(shot, 230 + 40 * star, 911), "#FFC83D") << star;
  }

  // Started again on the same files, the town opens on house 1, whose frame leads to its life.
  const std::string output =
      e2etest::RunProgram(dataDir_, dir_,
                          "until-idle\n"
                          "expect TopBar/Counters/StarCount/Value " +
                              std::to_string(done) + "\n" + "tap " + FramePath(1) +
                              "\n"
                              "advance 1\n"
                              "back\n"
                              "advance 3\n"
                              "expect Town/GamePlay/MainContainer/Name Alyx\n"
                              "quit\n");
  EXPECT_EQ(output, "ok\nok\nok\nok\nok\nok\nok\nok\n");
}

}  // namespace
}  // namespace towntest

// Whole lives played through the headless driver on the authored content, as a player taps:
// house 0 lived to its last turn and, in another run, to its death; the saves read the same
// after the program starts again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "engine/Prefs.h"
#include "story/data/DataManagerNEW.h"
#include "story/data/GameProggressSaveData.h"
#include "story/popups/PopupGameFinish.h"
#include "tests/e2e/E2eSupport.h"
#include "tests/support/game/GameplayTest.h"
#include "town/MenuManagerNEW.h"

namespace gameplaytest {
namespace {

using A = game::EditorUtil::Attribute;
using game::DataManagerNEW;

class GameplayLifeTest : public GameplayTest {
 protected:
  game::PopupGameFinish* Finish() {
    engine::SceneObject* top = TopPopup();
    return top ? top->GetComponent<game::PopupGameFinish>() : nullptr;
  }
  // The finish popup's texts, once its entrance has ended.
  std::string FinishTitle() { return Finish()->textTitle->Text(); }
  int CountOf(const std::string& event) {
    auto events = AnalyticsEvents();
    return static_cast<int>(std::count(events.begin(), events.end(), event));
  }
  int TasksDone(int house) {
    const auto& flags = House(house).arrIsTaskCompletedNew;
    return static_cast<int>(std::count(flags.begin(), flags.end(), true));
  }
  int StarsOf(int house) {
    return game::GameProggressSaveData::GetCompletedTaskCountByHouse(house);
  }
};

TEST_F(GameplayLifeTest, House0IsLivedToItsLastTurnWithTasksDoneAndItsSavesOutliveTheProgram) {
  OpenHouse(0);
  const int totalTurns = House(0).localStoryData.totalTurn;
  const int picks = PlayUntilLifeEnds(Thrive);
  ASSERT_GT(picks, 0) << "the life never ended";
  Advance(3);

  // Every turn was used, the character lives, and the tasks done earned their stars and gems.
  EXPECT_EQ(picks, totalTurns);
  EXPECT_EQ(House(0).localStoryData.remainingTurn, 0);
  EXPECT_GT(Attribute(0, A::hp), 0);
  const int done = TasksDone(0);
  ASSERT_GE(done, 1);
  EXPECT_EQ(Finish()->starCounterCompleted, done);
  EXPECT_EQ(FinishTitle(), done == 3 ? "CONGRATULATIONS!" : "LIFE COMPLETED");
  EXPECT_EQ(StarsOf(0), done);
  EXPECT_EQ(game::GameProggressSaveData::DataContainer().TotalCompletedTasks(), done);
  EXPECT_EQ(DataManagerNEW::Diamonds(), 50 + 25 * done);
  EXPECT_EQ(DataManagerNEW::LastSuccessFrameIndex(), 0);
  EXPECT_EQ(DataManagerNEW::TotalTurnCount(), totalTurns);
  EXPECT_EQ(TextAt("TopBar/Counters/Gems/Value"), std::to_string(50 + 25 * done));
  for (int star = 1; star <= done; ++star) {
    EXPECT_EQ(CountOf("c_earn_star_" + std::to_string(star)), 1) << star;
  }
  EXPECT_EQ(CountOf("c_life_1_finished_1_star_" + std::to_string(done)), 1);
  EXPECT_EQ(CountOf("c_launch_life_01"), 1);
  for (const char* key : {"ShowedTutorial1", "Tutorial_PopUp_2_Shown", "Tutorial_PopUp_3_Shown"}) {
    EXPECT_TRUE(engine::Prefs::HasKey(key)) << key;
  }

  // A second life: tasks done again earn nothing more; a new one earns its star and gems.
  const int gemsBefore = DataManagerNEW::Diamonds();
  ASSERT_TRUE(AdvanceUntil([this] { return Try("tap-label REPLAY").empty(); }, 5));
  ASSERT_TRUE(AdvanceUntil([this] { return ChoicesReady(); }, 10));
  EXPECT_EQ(House(0).retryCounter, 1);
  EXPECT_EQ(House(0).localStoryData.remainingTurn, totalTurns);
  EXPECT_EQ(CountOf("c_replay_life_01"), 1);
  ASSERT_GT(PlayUntilLifeEnds(Thrive), 0);
  const int stars = StarsOf(0);
  EXPECT_GE(stars, done);
  EXPECT_EQ(DataManagerNEW::Diamonds(), gemsBefore + 25 * (stars - done));
  EXPECT_EQ(DataManagerNEW::LastSuccessFrameIndex(), 0);

  // The program started again on the same files finds the same houses and progress, and the
  // ended life of house 0 shows its end-of-life popup again.
  Advance(3);
  ASSERT_TRUE(Do("tap-label NEXT") || Do("tap-label HOME"));
  const int gems = DataManagerNEW::Diamonds();
  const int doneAgain = TasksDone(0);
  ASSERT_GE(doneAgain, 1);
  // The town object that the stars afford counts as presented: the town's opening chain goes
  // on to the next house and leaves frame 0 free to tap.
  engine::Prefs::SetInt("TownFurnitureAnimated_0", 1);
  EndEngine();
  const std::string houses = SaveFileJson("HousesSaveData.dat");
  const std::string progress = SaveFileJson("GameProgressSaveData.dat");
  const std::string output = e2etest::RunProgram(
      dataDir_, dir_,
      "until-idle\n"
      "expect TopBar/Counters/Gems/Value " +
          std::to_string(gems) +
          "\n"
          "tap " +
          FramePath(0) +
          "\n"
          "advance 5\n" +
          (doneAgain == 3
               ? std::string("expect Popups/PopupGameFinish/Panel/Title CONGRATULATIONS!\n")
               : std::string("expect Popups/PopupGameFinish/Panel/ThreeButtons/Next HOME\n")) +
          "quit\n");
  EXPECT_EQ(output, "ok\nok\nok\nok\nok\nok\n");
  EXPECT_EQ(SaveFileJson("HousesSaveData.dat"), houses);
  EXPECT_EQ(SaveFileJson("GameProgressSaveData.dat"), progress);
}

// The fatal pick's result popup closed at once, or after its bars have moved: either way the
// end-of-life popup follows its close, the fatal turn is not used, and the life ends once.
TEST_F(GameplayLifeTest, House0EndsByDeathWithoutUsingTheFatalTurn) {
  for (bool waitForTheBars : {false, true}) {
    SCOPED_TRACE(waitForTheBars ? "closed after the bars moved" : "closed at once");
    OpenHouse(0);
    bool deathSeen = false;
    const int picks = PlayUntilLifeEnds(Perish, [&] {
      if (Attribute(0, A::hp) > 0 || deathSeen) return;
      deathSeen = true;
      if (waitForTheBars) Advance(2);
      EXPECT_FALSE(Finish()) << "nothing covers the result popup";
    });
    ASSERT_GT(picks, 0) << "the life never ended";
    EXPECT_TRUE(deathSeen);
    Advance(3);
    EXPECT_EQ(FinishTitle(), "YOU'RE DEAD!");
    EXPECT_EQ(Attribute(0, A::hp), 0);
    const auto& life = House(0).localStoryData;
    EXPECT_EQ(life.totalTurn - life.remainingTurn, picks - 1);
    EXPECT_EQ(DataManagerNEW::LastSuccessFrameIndex(), -1);
    EXPECT_EQ(TextAt("Popups/PopupGameFinish/Panel/TwoButtons/Retry"), "RETRY");
    EXPECT_EQ(TextAt("Popups/PopupGameFinish/Panel/TwoButtons/Next"), "MENU");
    EXPECT_EQ(CountOf("c_life_1_finished_1_star_0"), 1);

    // The menu; opened again, the house shows its end without another finished life.
    ASSERT_TRUE(Do("tap-label MENU"));
    EXPECT_EQ(game::MenuManagerNEW::instance()->activePanel, game::MenuManagerNEW::PanelType::Menu);
    Advance(2);
    OpenHouse(0);
    ASSERT_TRUE(AdvanceUntil([this] { return Finish() != nullptr; }, 5));
    Advance(3);
    EXPECT_EQ(FinishTitle(), "YOU'RE DEAD!");
    EXPECT_EQ(CountOf("c_life_1_finished_1_star_0"), 1);

    // A retry is a fresh life whose first turn is still to be played.
    ASSERT_TRUE(Do("tap-label RETRY"));
    EXPECT_FALSE(Gameplay().isTurnMustDecrease);
    ASSERT_TRUE(AdvanceUntil([this] { return ChoicesReady(); }, 10));
    EXPECT_EQ(life.remainingTurn, life.totalTurn);
    EXPECT_EQ(Attribute(0, A::hp),
              game::DataManagerNEW::DictStoryDatas().at(10).attributes.at(A::hp));
    EndEngine();
    std::filesystem::remove_all(dataDir_);
    std::filesystem::create_directories(dataDir_);
  }
}

}  // namespace
}  // namespace gameplaytest

// The built-in task table and the task test against the house being played.
#include <gtest/gtest.h>

#include "story/data/CurrentGameDatas.h"
#include "story/data/HousesSaveData.h"
#include "story/data/TaskManager.h"
#include "tests/support/game/StoryTest.h"

namespace game {
namespace {

// The activators look at the process-wide houses and current house index when they are called, not
// when the tasks are fetched. A test can therefore fetch tasks once and then change the open house
// under them.
class TaskManagerTest : public storytest::StoryTest {
 protected:
  // Opens house 4 holding `items`.
  void OpenHouseWith(std::vector<std::string> items) {
    auto& houses = HousesSaveData::DataContainer().Houses();
    // Five houses make index 4 valid.
    houses.resize(5);
    houses[4].localStoryData.items.assign(items.begin(), items.end());
    CurrentGameDatas::currentHouseIndex = 4;
  }
  static std::vector<bool> Done(const std::array<TaskData, 3>& tasks) {
    // Meant for stories inside the table, as the tasks of others have no activator to call.
    return {tasks[0].activator(), tasks[1].activator(), tasks[2].activator()};
  }
};

TEST_F(TaskManagerTest, EveryStoryHasThreeTasksInOrder) {
  // The table covers the eleven stories 0 to 10.
  for (int story = 0; story <= 10; ++story) {
    auto tasks = TaskManager::GetTasks(story);
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(tasks[k].storyIndex, story);
      EXPECT_EQ(tasks[k].taskIndex, k);
      EXPECT_FALSE(tasks[k].text.empty());
      EXPECT_TRUE(tasks[k].activator);
      EXPECT_EQ(tasks[k].maxValue, 1);
      // These tasks have no progress getter, which goes with a maximum of 1: they are done or not
      // done.
      EXPECT_FALSE(tasks[k].getCurValue);
    }
  }
  EXPECT_EQ(TaskManager::GetTasks(0)[0].text, "Bake a birthday cake for Selma.");
  EXPECT_EQ(TaskManager::GetTasks(3)[2].text, "Have 3 children");
  EXPECT_EQ(TaskManager::GetTasks(8)[1].text, "Get the wand of Harry Pattor");
  EXPECT_EQ(TaskManager::GetTasks(9)[2].text, "Have a party with more than 100 students");
}

TEST_F(TaskManagerTest, AStoryOutsideTheTableHasThreeEmptyTasks) {
  // The values just outside the two ends of the table.
  for (int story : {-1, 11}) {
    for (const TaskData& task : TaskManager::GetTasks(story)) {
      EXPECT_TRUE(task.text.empty());
      EXPECT_FALSE(task.activator);
    }
  }
}

TEST_F(TaskManagerTest, ATaskIsDoneWhenTheOpenHouseHoldsItsFlag) {
  // Fetched before a house is open, and the same three activators are used for the checks that
  // follow.
  auto tasks = TaskManager::GetTasks(3);
  EXPECT_EQ(Done(tasks), (std::vector<bool>{false, false, false}));  // no house open
  OpenHouseWith({"task3_st"});
  EXPECT_EQ(Done(tasks), (std::vector<bool>{false, false, true}));
  OpenHouseWith({"ring", "task2_st"});
  EXPECT_EQ(Done(tasks), (std::vector<bool>{false, true, false}));
  // Flags are compared with their case, so neither spelling counts.
  OpenHouseWith({"Task1_st", "TASK2_ST"});
  EXPECT_EQ(Done(tasks), (std::vector<bool>{false, false, false}));
  // The test looks at the open house whatever story the task belongs to.
  OpenHouseWith({"task1_st"});
  EXPECT_TRUE(TaskManager::GetTasks(7)[0].activator());
}

TEST_F(TaskManagerTest, EachCallGivesANewArray) {
  auto first = TaskManager::GetTasks(5);
  auto second = TaskManager::GetTasks(5);
  // Changing one array must not reach the other or the table behind them, so a caller may edit its
  // tasks freely.
  first[0].text = "changed";
  EXPECT_EQ(second[0].text, "Get hacking tools");
  EXPECT_EQ(first[1].text, second[1].text);
}

}  // namespace
}  // namespace game

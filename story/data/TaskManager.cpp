/*
 * Turns a story id into its three tasks, each with a text from a fixed table and a test on the
 * items of the house being played. GetTasks keeps nothing: the test looks up the current house
 * anew on each call, so a list built earlier follows a later change of house or items.
 */
#include "story/data/TaskManager.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>

#include "story/data/CurrentGameDatas.h"
#include "story/data/HousesSaveData.h"

namespace game {
namespace {

// The row is the story id and the column the task, so the order matters. GetTasks takes its upper
// bound from the number of rows, and a row added at the end extends the valid ids.
constexpr const char* kTaskTexts[][3] = {
    {"Bake a birthday cake for Selma.", "Hold a birthday party for Selma.",
     "Win the push up competition."},
    {"Meet with the mysterious caller.", "Read the Book of Toktok.", "Find Tutankhamun's flute."},
    {"Get an interior design certificate.", "Renovate a cafe.", "Design a shopping mall."},
    {"Get married to Linda", "Buy a bigger house", "Have 3 children"},
    {"Become a detective", "Prove Jane's innocence", "Find the real killer"},
    {"Get hacking tools", "Hack the Ultron Firewall", "Cover your tracks"},
    {"Observe human behavior", "Find the weapons", "Install the signal beam"},
    {"Become a street artist", "Win a drawing contest", "Get curated"},
    {"Stop the purple clan", "Get the wand of Harry Pattor", "Defeat Gundolf"},
    {"Meet 5 new students", "Get popular in the campus",
     "Have a party with more than 100 students"},
    {"Attend the farewell party", "Find love", "Propose to your lover"},
};

constexpr const char* kTaskFlags[] = {"task1_st", "task2_st", "task3_st"};

// Whether the house open on the gameplay screen holds `flag`; false while none is open.
bool CurrentHouseHolds(const char* flag) {
  const auto& houses = HousesSaveData::DataContainer().Houses();
  const int index = CurrentGameDatas::currentHouseIndex;
  if (index < 0 || static_cast<std::size_t>(index) >= houses.size()) return false;
  const auto& items = houses[index].localStoryData.items;
  return std::find(items.begin(), items.end(), flag) != items.end();
}

}  // namespace

std::array<TaskData, 3> TaskManager::GetTasks(int storyIndex) {
  std::array<TaskData, 3> tasks;
  if (storyIndex < 0 || storyIndex >= static_cast<int>(std::size(kTaskTexts))) return tasks;
  for (int task = 0; task < 3; ++task) {
    const char* flag = kTaskFlags[task];
    // The lambda copies only the pointer, which stays valid because it points to a string literal.
    tasks[task] = TaskData(
        storyIndex, task, kTaskTexts[storyIndex][task], [flag] { return CurrentHouseHolds(flag); },
        1, nullptr);
  }
  return tasks;
}

}  // namespace game

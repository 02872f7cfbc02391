// The built-in table of three tasks per story (stories 0 to 10). A task is done when the house
// open on the gameplay screen (the house of CurrentGameDatas::currentHouseIndex) holds the item
// "task1_st", "task2_st" or "task3_st" for the first, second and third task. A behaviour type
// without state; GetTasks is static. Main thread only.
#pragma once

#include <array>

#include "engine/Behaviour.h"
#include "story/data/TaskData.h"

namespace game {

class TaskManager : public engine::Behaviour {
 public:
  // A new array of the story's three tasks in task order; three empty entries for a story id
  // outside 0 to 10.
  static std::array<TaskData, 3> GetTasks(int storyIndex);
};

}  // namespace game

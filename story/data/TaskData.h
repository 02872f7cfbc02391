// One task of a story: the story and task index, the text of its row and the test that tells
// whether it is done. `maxValue` and `getCurValue` are carried and read by nothing. Built by
// TaskManager::GetTasks; main thread only (the test reads the house being played).
#pragma once

#include <functional>
#include <string>
#include <utility>

namespace game {

class TaskData {
 public:
  TaskData() = default;
  TaskData(int storyIndex, int taskIndex, std::string text, std::function<bool()> activator,
           int maxValue, std::function<int()> getCurValue)
      : storyIndex(storyIndex),
        taskIndex(taskIndex),
        text(std::move(text)),
        activator(std::move(activator)),
        maxValue(maxValue),
        getCurValue(std::move(getCurValue)) {}

  int storyIndex = 0;
  int taskIndex = 0;
  std::string text;
  std::function<bool()> activator;  // true once the task is done; none in an empty entry
  int maxValue = 0;
  std::function<int()> getCurValue;
};

}  // namespace game

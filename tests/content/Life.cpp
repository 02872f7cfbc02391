/*
 * Plays a life directly on its record in the houses container. The constructor writes a fresh
 * record and binds the choice engine to it; after that Draw and Pick alternate until Pick returns
 * something other than kPlaying. House and TasksDone read the same record through the engine's
 * houseData, so they hold only while that binding stands.
 */
#include "tests/content/Life.h"

#include <algorithm>
#include <stdexcept>

#include "story/content/MyConstants.h"
#include "story/data/CurrentGameDatas.h"
#include "story/data/DataManagerNEW.h"
#include "story/data/HousesSaveData.h"
#include "story/data/TaskManager.h"

namespace contenttest {
namespace {

using game::DataManagerNEW;
using A = game::EditorUtil::Attribute;

constexpr int kStoryWithoutHouse = 0;
constexpr int kRecords = game::MyConstants::TOTALHOUSECOUNT + 1;

}  // namespace

int Life::HouseIndexOf(int storyId) {
  if (storyId == kStoryWithoutHouse) return kRecords - 1;
  for (const auto& [house, story] : game::MyConstants::DICT_RELATION_HOUSE_STORY()) {
    if (story == storyId) return house;
  }
  throw std::invalid_argument("no house plays story " + std::to_string(storyId));
}

Life::Life(game::ChoiceManager& manager, int storyId)
    : manager_(manager), tasks_(game::TaskManager::GetTasks(storyId)) {
  // Grown before Init binds a record, because growing the container can move its records.
  auto& houses = game::HousesSaveData::DataContainer().Houses();
  if (houses.size() < static_cast<std::size_t>(kRecords)) houses.resize(kRecords);
  const int index = HouseIndexOf(storyId);
  houses[index] = game::HouseData(index, storyId, DataManagerNEW::DictStoryDatas().at(storyId));
  game::CurrentGameDatas::currentHouseIndex = index;
  // Init leaves the bound house alone; forgotten, it gives the fresh record its story's choices
  // as the first opening of a house does.
  manager_.houseData = nullptr;
  manager_.Init(houses[index]);
}

game::ChoiceManager::ChoiceSlots& Life::Draw() {
  game::ChoiceManager::ChoiceSlots* slots = manager_.GetChoices(false);
  if (!slots) throw std::logic_error("the draw found no general pool");
  return *slots;
}

// Counts without drawing, so the turn's slots stay as they are.
int Life::EligiblePoolChoices() {
  const auto& pool = *DataManagerNEW::Choices();
  return static_cast<int>(std::count_if(pool.begin(), pool.end(), [this](const auto& choice) {
    return manager_.CanChoiceOccur(*choice);
  }));
}

// The order decides the outcome: tasks are checked first, so a fatal pick can still finish one,
// and death returns before the turn is taken. With one turn left, a pick that is not fatal brings
// it to 0 and gives kOutOfTurns.
Life::End Life::Pick(const game::ChoiceData& choice) {
  game::HouseData& house = House();
  const auto result = manager_.ChooseChoice(choice);
  if (result) {
    // The result popup's close checks the tasks, also when the result ended the life.
    for (std::size_t i = 0; i < tasks_.size(); ++i) {
      // A finished task stays finished; its activator is not asked again.
      if (!house.arrIsTaskCompletedNew[i] && tasks_[i].activator()) {
        house.arrIsTaskCompletedNew[i] = true;
      }
    }
    // Health is looked at only when this result changed it.
    if (result->changes.contains(A::hp) && house.localStoryData.attributes[A::hp] <= 0) {
      return End::kDied;
    }
  }
  if (--house.localStoryData.remainingTurn <= 0) return End::kOutOfTurns;
  return End::kPlaying;
}

int Life::TasksDone() const {
  const auto& flags = manager_.houseData->arrIsTaskCompletedNew;
  return static_cast<int>(std::count(flags.begin(), flags.end(), true));
}

}  // namespace contenttest

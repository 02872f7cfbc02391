/*
 * Fills the list of houses up to the full count and sets up its saving. New houses are built from
 * DictStoryDatas, so the stories must be loaded before InitHouses runs.
 */
#include "story/data/HousesSaveData.h"

#include <cstddef>
#include <memory>

#include "engine/Log.h"
#include "foundation/LocalSaveDataProcessor.h"
#include "story/content/MyConstants.h"
#include "story/data/DataManagerNEW.h"

namespace game {

void HousesSaveDataContainer::InitHouses() {
  const std::size_t n = houses.size();
  // Starting at the current size leaves saved houses untouched and gives each new one its position
  // as index: with 7 saved, the first added is 7.
  for (std::size_t k = n; k < MyConstants::TOTALHOUSECOUNT; ++k) {
    houses.push_back(FreshHouse(static_cast<int>(k)));
  }
}

HouseData HousesSaveDataContainer::FreshHouse(int houseIndex) {
  const int storyId = MyConstants::DICT_RELATION_HOUSE_STORY().at(houseIndex);
  const auto& stories = DataManagerNEW::DictStoryDatas();
  if (auto found = stories.find(storyId); found != stories.end()) {
    return HouseData(houseIndex, storyId, found->second);
  }
  engine::Log::Error("Story " + std::to_string(storyId) + " of house " +
                     std::to_string(houseIndex) +
                     " is missing from the story content; the house starts from an empty story");
  // The record keeps the wanted storyId, and adding it even without content holds later houses at
  // their positions.
  return HouseData(houseIndex, storyId, StoryData());
}

HousesSaveData::HousesSaveData() {
  saveDataProcessor =
      std::make_unique<Tarvo::TarvoLibs::Utils::LocalSaveDataProcessor<SaveDataContainer>>(
          DataContainer(), MyConstants::HOUSEDATAFILENAME, MyConstants::HOUSEDATABACKUPFILENAME);
}

}  // namespace game

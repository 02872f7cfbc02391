// The ten house records of the town. HousesSaveData is the save class (file
// "HousesSaveData.dat", backup ".bkp") and its container the house array with the version stamp.
// The data manager loads, grows and repairs it at start-up; the choice engine and the gameplay
// screen change the records in place and save through the data manager. Main thread only, and
// not while a load fills the container.
#pragma once

#include <boost/describe/class.hpp>
#include <string>

#include "foundation/SaveData.h"
#include "json/Array.h"
#include "json/Record.h"
#include "story/data/HouseData.h"

namespace game {

class HousesSaveDataContainer {
 public:
  using HouseArray = json::Array<HouseData>;

  // One record per house index; a new container holds none. The records change in place.
  HouseArray& Houses() { return houses; }
  const HouseArray& Houses() const { return houses; }

  // Grows the array to ten houses: existing houses stay as they are, the missing ones get a fresh
  // life of their story from the built-in house-to-story table.
  void InitHouses();
  // A fresh life for house `houseIndex` (0 to 9) from the loaded story content. A story that
  // the content lacks is logged and replaced by an empty story, whose id -1 the running state
  // then carries, so the rest of the game still starts.
  static HouseData FreshHouse(int houseIndex);

  // A file that reads without any house is damaged: the save framework restores the backup.
  bool HoldsSavedData() const { return !houses.empty(); }

  std::string Version;

  static constexpr json::Rules kJson{json::Named("houses", "Houses"),
                                     json::Named("Version", "Version")};

 private:
  HouseArray houses;

  BOOST_DESCRIBE_CLASS(HousesSaveDataContainer, (), (Version), (), (houses))
};

class HousesSaveData
    : public Tarvo::TarvoLibs::Utils::SaveData<HousesSaveData, HousesSaveDataContainer> {
 public:
  using SaveDataContainer = HousesSaveDataContainer;

  HousesSaveData();
};

}  // namespace game

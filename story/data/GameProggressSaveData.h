// The completed-task table, the game's stars: one row per house, one entry per task, 1 once the
// task was ever done in that house. GameProggressSaveData is the save class (file
// "GameProgressSaveData.dat", backup ".bkp") and its container the table with the version stamp.
// The data manager loads, grows and saves it; the gameplay screen sets flags in place. Main thread
// only, and not while a load fills the container.
#pragma once

#include <boost/describe/class.hpp>
#include <string>

#include "foundation/SaveData.h"
#include "json/Array.h"
#include "json/Record.h"
#include "story/data/CallbackList.h"

namespace game {

class GameProggressSaveDataContainer {
 public:
  using Table = json::Array<json::Array<int>>;

  // Row = house index, column = task; a new container holds no rows.
  Table& CompletedTaskAmount() { return completedTaskAmount; }
  const Table& CompletedTaskAmount() const { return completedTaskAmount; }

  // The total of stars: the sum of the table's current entries.
  int TotalCompletedTasks() const;
  // A notification after a flag was set; the total always follows the table.
  void SetTotalCompletedTasks(int total);

  // Grows the table to ten rows: existing rows keep their first three entries, new rows are
  // three zeros.
  void InitGameProgress();
  // Pads rows that a damaged or old file left shorter than three with zeros, and brings each
  // entry, a flag, within 0 and 1 so that no sum of the table leaves an int.
  void PadTaskRows();

  std::string Version;

  static constexpr json::Rules kJson{json::Named("Version", "Version"),
                                     json::Named("completedTaskAmount", "CompletedTaskAmount")};

 private:
  Table completedTaskAmount;

  BOOST_DESCRIBE_CLASS(GameProggressSaveDataContainer, (), (Version), (), (completedTaskAmount))
};

class GameProggressSaveData
    : public Tarvo::TarvoLibs::Utils::SaveData<GameProggressSaveData,
                                               GameProggressSaveDataContainer> {
 public:
  using SaveDataContainer = GameProggressSaveDataContainer;
  using DelegateCallBack = CallbackList;

  GameProggressSaveData();

  // The stars of one house: the sum of its row (0 for a house without one).
  static int GetCompletedTaskCountByHouse(int houseIndex);

  // Raised by the gameplay screen after it recorded a first-time star.
  static inline DelegateCallBack OnGameProggresDataChanged;
};

}  // namespace game

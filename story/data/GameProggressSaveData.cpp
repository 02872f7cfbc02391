/*
 * Sums and repairs the table of stars and sets up the processor that saves it. Totals are computed
 * from the table on each call, so no stored count can fall out of step. InitGameProgress rebuilds
 * the table at full size, while PadTaskRows mends the existing rows in place.
 */
#include "story/data/GameProggressSaveData.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <numeric>

#include "foundation/LocalSaveDataProcessor.h"
#include "story/content/MyConstants.h"
#include "story/data/HouseData.h"

namespace game {
namespace {

constexpr std::size_t kTasks = HouseData::kTaskCount;
constexpr std::size_t kHouses = MyConstants::TOTALHOUSECOUNT;

int RowSum(const json::Array<int>& row) { return std::accumulate(row.begin(), row.end(), 0); }

}  // namespace

int GameProggressSaveDataContainer::TotalCompletedTasks() const {
  int total = 0;
  for (const auto& row : completedTaskAmount) total += RowSum(row);
  return total;
}

void GameProggressSaveDataContainer::SetTotalCompletedTasks(int /*total*/) {}

// Fills a new table and then moves it in, so each row ends with exactly kTasks entries: {1, 1}
// becomes {1, 1, 0}, and a fourth entry is dropped. Rows beyond kHouses are kept.
void GameProggressSaveDataContainer::InitGameProgress() {
  const std::size_t n = completedTaskAmount.size();
  Table grown(std::max(n, kHouses));
  for (std::size_t row = 0; row < grown.size(); ++row) {
    grown[row] = json::Array<int>(kTasks, 0);
    if (row < n) {
      const auto& old = completedTaskAmount[row];
      std::copy_n(old.begin(), std::min(old.size(), kTasks), grown[row].begin());
    }
  }
  completedTaskAmount = std::move(grown);
}

void GameProggressSaveDataContainer::PadTaskRows() {
  for (auto& row : completedTaskAmount) {
    // Only lengthens; a longer row keeps its extra entries.
    if (row.size() < kTasks) row.resize(kTasks, 0);
    for (int& earned : row) earned = std::clamp(earned, 0, 1);
  }
}

GameProggressSaveData::GameProggressSaveData() {
  saveDataProcessor =
      std::make_unique<Tarvo::TarvoLibs::Utils::LocalSaveDataProcessor<SaveDataContainer>>(
          DataContainer(), MyConstants::GAMEDATAFILENAME, MyConstants::GAMEDATABACKUPFILENAME);
}

// Counts just the first kTasks entries, since PadTaskRows leaves longer rows uncut: {1, 0, 1}
// gives 2.
int GameProggressSaveData::GetCompletedTaskCountByHouse(int houseIndex) {
  const auto& table = DataContainer().CompletedTaskAmount();
  if (houseIndex < 0 || static_cast<std::size_t>(houseIndex) >= table.size()) return 0;
  const auto& row = table[houseIndex];
  return std::accumulate(row.begin(), row.begin() + std::min(row.size(), kTasks), 0);
}

}  // namespace game

// SaveData<TSelf, TContainer> is the base of a save class: it owns, once per save class, the
// container (made on first use and filled in place by loads, never replaced) and the save object
// whose back end the save class's constructor creates. Other code reads the container through
// DataContainer and saves and loads it with SaveAsync and LoadAsync (see SaveDataProcessor for
// the threads). The container is reached on the main thread, and not while a load fills it.
//
//   struct HousesSaveDataContainer { std::string Version; json::Array<HouseData> houses; };
//   class HousesSaveData : public SaveData<HousesSaveData, HousesSaveDataContainer> {
//    public:
//     HousesSaveData() {
//       saveDataProcessor = std::make_unique<LocalSaveDataProcessor<HousesSaveDataContainer>>(
//           DataContainer(), "HousesSaveData.dat", "HousesSaveData.bkp");
//     }
//   };
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "async/Task.h"
#include "foundation/FileOperationResult.h"
#include "foundation/ISaveDataContainer.h"
#include "foundation/SaveDataProcessor.h"

namespace Tarvo::TarvoLibs::Utils {

template <class TSelf, ISaveDataContainer TContainer>
class SaveData {
 public:
  virtual ~SaveData() = default;

  static TContainer& DataContainer() {
    static TContainer container;
    return container;
  }

  static async::Task<bool> SaveAsync() { return Instance().saveDataProcessor->SaveAsync(); }
  static async::Task<FileOperationResult> LoadAsync() {
    return Instance().saveDataProcessor->LoadAsync();
  }

  // The application version that last saved the container.
  const std::string& Version() const { return DataContainer().Version; }

 protected:
  SaveData() = default;

  // Set by the save class's constructor.
  std::unique_ptr<SaveDataProcessor<TContainer>> saveDataProcessor;

 private:
  static TSelf& Instance() {
    std::lock_guard lock(lockObject);
    if (!instance) instance = std::make_unique<TSelf>();
    return *instance;
  }

  static inline std::mutex lockObject;
  static inline std::unique_ptr<TSelf> instance;
};

}  // namespace Tarvo::TarvoLibs::Utils

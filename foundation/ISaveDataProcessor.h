// ISaveDataProcessor names the five storage steps of a save back end: whether data exists, the
// load that fills the container, the save that writes it, the backup and the restore. The game's
// back ends derive from SaveDataProcessor, which declares the same steps itself, so nothing
// implements this interface; it owns nothing and says nothing about threads of its own.
#pragma once

#include "async/Task.h"
#include "foundation/FileOperationResult.h"

namespace Tarvo::TarvoLibs::Utils {

class ISaveDataProcessor {
 public:
  virtual ~ISaveDataProcessor() = default;

  virtual async::Task<bool> IsDataExistAsync() = 0;
  virtual async::Task<void> LoadDataAsync() = 0;
  virtual async::Task<void> SaveDataAsync() = 0;
  virtual bool BackupData() = 0;
  virtual FileOperationResult RestoreData() = 0;
};

}  // namespace Tarvo::TarvoLibs::Utils

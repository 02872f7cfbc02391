// DataDirectoryLock lets one game process at a time use a data directory: it holds an advisory
// lock (flock) on "vantora.lock" there for as long as it lives, which the system drops when the
// process ends, also when it is killed. main() takes it before it touches anything in the folder,
// then clears what a killed run left behind. Main thread; the lock owns its descriptor.
#pragma once

#include <optional>
#include <string>

#include "engine/FileSystem.h"

namespace app {

class DataDirectoryLock {
 public:
  // The lock, or none with the reason in `why`; `busy` tells whether another process holds it
  // (rather than the lock file being out of reach, as in a read-only folder).
  static std::optional<DataDirectoryLock> Take(const std::string& dataDir, std::string& why,
                                               bool& busy);

  DataDirectoryLock(DataDirectoryLock&& other) noexcept;
  DataDirectoryLock& operator=(DataDirectoryLock&&) = delete;
  ~DataDirectoryLock();

  // Removes the temporary files of writes that a killed run cut short; answers how many.
  static int RemoveStaleTemporaryFiles(engine::FileSystem& files, const std::string& dataDir);

 private:
  explicit DataDirectoryLock(int fd) : fd_(fd) {}

  int fd_ = -1;
};

}  // namespace app

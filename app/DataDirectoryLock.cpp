/*
 * Opens the lock file, creating it if needed, and asks for an exclusive flock on it; the
 * descriptor then moves into the returned object, whose destructor closes it. The file itself
 * stays in the folder, as only the lock on it counts.
 */
#include "app/DataDirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace app {

std::optional<DataDirectoryLock> DataDirectoryLock::Take(const std::string& dataDir,
                                                         std::string& why, bool& busy) {
  busy = false;
  const std::string path = dataDir + "/vantora.lock";
  // O_CLOEXEC keeps a program started from this one from inheriting the descriptor, which would
  // hold the lock on after the game ends.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    why = "cannot open " + path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  // LOCK_NB makes a held lock fail at once with EWOULDBLOCK instead of waiting.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Kept before close, which may overwrite errno.
    const int error = errno;
    ::close(fd);
    busy = error == EWOULDBLOCK;
    why = busy ? "another game is already running on the data directory " + dataDir
               : "cannot lock " + path + ": " + std::strerror(error);
    return std::nullopt;
  }
  return DataDirectoryLock(fd);
}

// The source gives up its descriptor; otherwise its destructor would close it and drop the lock.
DataDirectoryLock::DataDirectoryLock(DataDirectoryLock&& other) noexcept : fd_(other.fd_) {
  other.fd_ = -1;
}

DataDirectoryLock::~DataDirectoryLock() {
  if (fd_ >= 0) ::close(fd_);
}

int DataDirectoryLock::RemoveStaleTemporaryFiles(engine::FileSystem& files,
                                                 const std::string& dataDir) {
  int removed = 0;
  for (const std::string& name : files.ListFiles(dataDir)) {
    // Counts only the files whose removal succeeded.
    if (engine::FileSystem::IsTemporaryName(name) && files.Remove(dataDir + "/" + name)) ++removed;
  }
  return removed;
}

}  // namespace app

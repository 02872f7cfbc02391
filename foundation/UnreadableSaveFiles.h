// UnreadableSaveFiles keeps save files that could not be read beside them instead of letting a
// restore or a fresh save replace them: each goes to "<file>.unreadable-<UTC time>", and only the
// newest few of a container are kept. The save back ends call it on the main thread, holding their
// container's lock; it owns nothing and works through the engine's file system.
#pragma once

#include <string>

#include "engine/FileSystem.h"

namespace Tarvo::TarvoLibs::Utils {

class UnreadableSaveFiles {
 public:
  // Copies kept per container (data and backup file together).
  static constexpr int kKeptCopies = 4;

  // Copies the file aside (it stays where it is) and answers the new name.
  static std::string CopyAside(engine::FileSystem& files, const std::string& path);
  // Moves the file aside and answers the new name.
  static std::string MoveAside(engine::FileSystem& files, const std::string& path);
  // Removes the oldest copies of the container of these two files beyond kKeptCopies.
  static void Prune(engine::FileSystem& files, const std::string& dataPath,
                    const std::string& backupPath);

 private:
  static std::string FreeName(engine::FileSystem& files, const std::string& path);
};

}  // namespace Tarvo::TarvoLibs::Utils

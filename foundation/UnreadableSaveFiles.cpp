/*
 * Sets save files aside under unique names that sort by age, and prunes the old ones. CopyAside
 * and MoveAside both take their name from FreeName; Prune recognises those names by kMark and
 * orders them by what follows it, so naming and pruning must change together.
 */
#include "foundation/UnreadableSaveFiles.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/WallClock.h"

namespace Tarvo::TarvoLibs::Utils {
namespace {

constexpr std::string_view kMark = ".unreadable-";

std::string NameOf(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

}  // namespace

std::string UnreadableSaveFiles::FreeName(engine::FileSystem& files, const std::string& path) {
  // The time without separators keeps the names in age order and valid everywhere.
  std::string stamp = engine::WallClock::FormatUtc(std::chrono::system_clock::now());
  std::erase_if(stamp, [](char c) { return c == '-' || c == ':'; });
  // The sequence orders the copies made within one second.
  static std::atomic<unsigned> sequence{0};
  std::string name;
  // The counter starts again with each run and wraps after 9999, so a name may be taken already;
  // the loop tries the next number until one is free.
  do {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "-%04u", ++sequence % 10000);
    name = path + std::string(kMark) + stamp + suffix;
  } while (files.Exists(name));
  return name;
}

std::string UnreadableSaveFiles::CopyAside(engine::FileSystem& files, const std::string& path) {
  const std::string aside = FreeName(files, path);
  files.CopyFileAtomically(path, aside);
  return aside;
}

std::string UnreadableSaveFiles::MoveAside(engine::FileSystem& files, const std::string& path) {
  const std::string aside = FreeName(files, path);
  files.Rename(path, aside);
  // Syncing the parent folder makes the rename itself last through a crash.
  files.SyncDir(engine::FileSystem::ParentOf(path));
  return aside;
}

void UnreadableSaveFiles::Prune(engine::FileSystem& files, const std::string& dataPath,
                                const std::string& backupPath) {
  const std::string dir = engine::FileSystem::ParentOf(dataPath);
  const std::string prefixes[] = {NameOf(dataPath) + std::string(kMark),
                                  NameOf(backupPath) + std::string(kMark)};
  // (time, name) of every copy of this container, oldest first.
  std::vector<std::pair<std::string, std::string>> copies;
  for (const std::string& name : files.ListFiles(dir)) {
    // Cutting the prefix off leaves time and sequence, so data and backup copies sort together by
    // age whatever their file names.
    for (const std::string& prefix : prefixes) {
      if (name.starts_with(prefix)) copies.emplace_back(name.substr(prefix.size()), name);
    }
  }
  std::sort(copies.begin(), copies.end());
  // Adding to i avoids an unsigned wrap-around with fewer than four copies; with six, i = 0 and 1
  // are removed and i = 2 stops.
  for (size_t i = 0; i + kKeptCopies < copies.size(); ++i)
    files.Remove(dir + "/" + copies[i].second);
}

}  // namespace Tarvo::TarvoLibs::Utils

/*
 * Joins root, path and extension into a file name and reads the file whole or only its first
 * bytes; a read failure is logged and becomes an empty result. ReadHeadsAhead lets a worker fill a
 * shared table of heads, which LoadHead asks through HeadAhead before it opens the file itself.
 * FindDefaultRoot climbs from the program's folder to the nearest assets folder.
 */
#include "engine/Resources.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "async/WorkerPool.h"
#include "engine/FileSystem.h"
#include "engine/Log.h"

namespace engine {

namespace {

void LogUnreadable(const FileError& e) {
  Log::Error(std::string("Resource could not be read: ") + e.what());
}

}  // namespace

std::string Resources::FileFor(std::string_view path, std::string_view extension) const {
  std::string file;
  file.reserve(root_.size() + 1 + path.size() + extension.size());
  file += root_;
  file += '/';
  file += path;
  file += extension;
  return file;
}

std::string Resources::Locate(std::string_view path,
                              std::initializer_list<std::string_view> extensions) const {
  if (root_.empty()) return "";  // no resource root: nothing is packaged
  // The order is the priority: for LoadText a .json file hides a .txt one.
  for (auto ext : extensions) {
    std::string file = FileFor(path, ext);
    if (files_.Exists(file)) return file;
  }
  return "";
}

std::string Resources::LoadText(std::string_view path) const {
  return LoadBytes(path, {".json", ".txt"});
}

std::string Resources::LoadBytes(std::string_view path,
                                 std::initializer_list<std::string_view> extensions,
                                 std::string* file) const {
  std::string found = Locate(path, extensions);
  // An empty name afterwards means nothing was read, which tells a failure from a file of no
  // bytes; hence the clear below.
  if (file) *file = found;
  if (found.empty()) return "";
  try {
    return files_.ReadFile(found);
  } catch (const FileError& e) {
    LogUnreadable(e);
    if (file) file->clear();
    return "";
  }
}

std::string Resources::LoadHead(std::string_view path, std::string_view extension, size_t count,
                                std::string& file, size_t& size) const {
  file.clear();
  size = 0;
  if (root_.empty()) return "";
  // One open tells a missing file apart, so there is no look-up before it.
  std::string found = FileFor(path, extension);
  // A miss may just mean that the worker has not got there yet, so the file is then read directly.
  if (std::string bytes; HeadAhead(found, count, bytes, size)) {
    file = std::move(found);
    return bytes;
  }
  try {
    std::optional<std::string> head = files_.ReadHead(found, count, size);
    if (!head) return "";
    file = std::move(found);
    return std::move(*head);
  } catch (const FileError& e) {
    LogUnreadable(e);
    size = 0;
    return "";
  }
}

async::Task<void> Resources::ReadHeadsAhead(std::string_view folder, size_t count) {
  if (root_.empty() || &files_ != &FileSystem::Real()) return async::Completed();
  auto ahead = std::make_shared<HeadsAhead>();
  // The closing slash keeps out folders that merely start alike: "art/" does not match
  // "artist/a.png".
  ahead->folder = FileFor(folder, "/");
  ahead->count = count;
  // The task holds the shared table, not this object, so it may outlive it. A walk that stops on
  // an error leaves the remaining files to LoadHead.
  async::Task<void> reading = async::RunOn(async::WorkerPool::Loading(), [ahead] {
    std::error_code ec;
    for (std::filesystem::recursive_directory_iterator it(ahead->folder, ec), end; !ec && it != end;
         it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      const std::string file = it->path().string();
      try {
        Head head;
        if (auto bytes = FileSystem::Real().ReadHead(file, ahead->count, head.size)) {
          head.bytes = std::move(*bytes);
          // Taken only for the insert, so a reader does not wait for the disk.
          std::lock_guard lock(ahead->lock);
          ahead->heads.emplace(file, std::move(head));
        }
      } catch (const FileError&) {
        // Read again, and logged, where it is used.
      }
    }
  });
  std::lock_guard lock(ahead_->lock);
  ahead_->folders.push_back(std::move(ahead));
  return reading;
}

bool Resources::HeadAhead(const std::string& file, size_t count, std::string& bytes,
                          size_t& size) const {
  std::lock_guard lock(ahead_->lock);
  for (const auto& ahead : ahead_->folders) {
    // folder and count do not change once the worker has started, so they are read without the
    // table's lock. Heads of 64 bytes serve a request for 16 but not one for 128.
    if (!file.starts_with(ahead->folder) || ahead->count < count) continue;
    std::lock_guard heads(ahead->lock);
    if (auto it = ahead->heads.find(file); it != ahead->heads.end()) {
      bytes.assign(it->second.bytes, 0, count);
      size = it->second.size;
      return true;
    }
  }
  return false;
}

namespace {

std::string SearchDefaultRoot() {
  // Plain calls on the program's absolute path: this runs before every launch's first frame.
  char link[4096];
  // readlink adds no closing zero, so n gives the length; a result that fills the buffer may be
  // cut off and is refused.
  const ssize_t n = ::readlink("/proc/self/exe", link, sizeof link);
  if (n <= 0 || static_cast<size_t>(n) == sizeof link || link[0] != '/') return "";
  std::string dir(link, static_cast<size_t>(n));
  while (!dir.empty()) {
    // From /opt/game/bin/run this tries /opt/game/bin/assets, /opt/game/assets, /opt/assets and
    // /assets. The check for a leading slash above ensures there is a slash to cut at.
    dir.erase(dir.find_last_of('/'));  // up one folder; "" past the root
    std::string assets = dir;
    assets += "/assets";
    struct stat info {};
    if (::stat(assets.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return assets;
  }
  return "";
}

}  // namespace

std::string Resources::FindDefaultRoot() {
  // The program stays where it is: the start-up asks twice, the folders are searched once.
  static const std::string root = SearchDefaultRoot();
  return root;
}

}  // namespace engine

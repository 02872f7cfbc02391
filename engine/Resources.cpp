#include "engine/Resources.h"

#include <filesystem>
#include <system_error>

#include "engine/FileSystem.h"
#include "engine/Log.h"

namespace engine {

namespace {

void LogUnreadable(const FileError& e) {
  Log::Error(std::string("Resource could not be read: ") + e.what());
}

}  // namespace

std::string Resources::FileFor(std::string_view path, std::string_view extension) const {
  std::string file = root_;
  file += '/';
  file += path;
  file += extension;
  return file;
}

std::string Resources::Locate(std::string_view path,
                              std::initializer_list<std::string_view> extensions) const {
  if (root_.empty()) return "";  // no resource root: nothing is packaged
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

std::string Resources::FindDefaultRoot() {
  std::error_code ec;
  std::filesystem::path dir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
  if (ec) return "";
  for (; !dir.empty(); dir = dir.parent_path()) {
    if (std::filesystem::is_directory(dir / "assets", ec)) return (dir / "assets").string();
    if (dir == dir.root_path()) break;
  }
  return "";
}

}  // namespace engine

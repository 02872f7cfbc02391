#include "engine/FileSystem.h"

#include <filesystem>

#include "engine/PosixFileSystem.h"

namespace engine {

std::optional<std::string> FileSystem::ReadFileIfExists(const std::string& path) {
  try {
    return ReadFile(path);
  } catch (const FileError& e) {
    if (e.GetKind() == FileError::Kind::NotFound) return std::nullopt;
    throw;
  }
}

void FileSystem::WriteFileAtomically(const std::string& path, std::string_view data) {
  const std::string temp = path + ".tmp";
  try {
    auto file = NewWritableFile(temp);
    file->Append(data);
    file->Sync();
    file->Close();
    Rename(temp, path);
  } catch (const FileError&) {
    // A half-written temporary file is of no use to anyone: the old file stays as it was.
    try {
      Remove(temp);
    } catch (const FileError&) {
    }
    throw;
  }
  SyncDir(ParentOf(path));
}

void FileSystem::CopyFileAtomically(const std::string& from, const std::string& to) {
  WriteFileAtomically(to, ReadFile(from));
}

std::string FileSystem::ParentOf(const std::string& path) {
  std::string parent = std::filesystem::path(path).parent_path().string();
  return parent.empty() ? "." : parent;
}

FileSystem& FileSystem::Real() {
  static PosixFileSystem real;
  return real;
}

}  // namespace engine

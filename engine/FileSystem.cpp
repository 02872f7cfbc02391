/*
 * Builds the reading helpers and the atomic writes on the basic operations that a concrete file
 * system supplies. The reads here all come down to ReadFile, so they hold the whole file in
 * memory. Writes go to a temporary sibling that is renamed over the target.
 */
#include "engine/FileSystem.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>

#include "engine/PosixFileSystem.h"

namespace engine {

std::unique_ptr<FileBytes> FileSystem::ReadBytes(const std::string& path) {
  return std::make_unique<TextBytes>(ReadFile(path));
}

namespace {

// Bytes read whole, handed over in pieces.
class PiecesOfBytes : public FilePieces {
 public:
  // rest_ views memory owned by bytes_, so bytes_ must stay declared first. A piece size of 0
  // becomes 1, or Next would never advance.
  PiecesOfBytes(std::unique_ptr<FileBytes> bytes, size_t piece)
      : bytes_(std::move(bytes)), rest_(bytes_->View()), piece_(std::max<size_t>(1, piece)) {}
  size_t Size() const override { return bytes_->View().size(); }
  // Five bytes in pieces of 2 come as 2, 2 and 1; after that each call returns an empty view.
  std::string_view Next() override {
    const std::string_view next = rest_.substr(0, piece_);
    rest_.remove_prefix(next.size());
    return next;
  }

 private:
  std::unique_ptr<FileBytes> bytes_;
  std::string_view rest_;
  size_t piece_;
};

}  // namespace

std::unique_ptr<FilePieces> FileSystem::ReadInPieces(const std::string& path, size_t piece) {
  return std::make_unique<PiecesOfBytes>(ReadBytes(path), piece);
}

std::optional<std::string> FileSystem::ReadFileIfExists(const std::string& path) {
  try {
    return ReadFile(path);
  } catch (const FileError& e) {
    // Other failures pass on, so an unreadable file is not mistaken for a missing one.
    if (e.GetKind() == FileError::Kind::NotFound) return std::nullopt;
    throw;
  }
}

std::optional<char> FileSystem::LastByte(const std::string& path) {
  const std::optional<std::string> text = ReadFileIfExists(path);
  if (!text || text->empty()) return std::nullopt;
  return text->back();
}

std::optional<std::string> FileSystem::ReadHead(const std::string& path, size_t count,
                                                size_t& size) {
  std::optional<std::string> text = ReadFileIfExists(path);
  // Taken before the cut: a 10-byte file with count 4 gives 4 bytes and size 10.
  size = text ? text->size() : 0;
  if (text && text->size() > count) text->resize(count);
  return text;
}

namespace {

constexpr std::string_view kTemporaryMark = ".tmp-";

// Unique per process and write, so two writers of one path never share a temporary file.
std::string TemporaryPathFor(const std::string& path) {
  static std::atomic<uint64_t> counter{0};
  // For example "save.tmp-41-1" for process 41. Staying in the target's folder lets one SyncDir
  // cover the rename.
  return path + std::string(kTemporaryMark) + std::to_string(::getpid()) + "-" +
         std::to_string(++counter);
}

}  // namespace

bool FileSystem::IsTemporaryName(const std::string& name) {
  // Plain ".tmp" is the name that earlier builds used.
  return name.find(kTemporaryMark) != std::string::npos || name.ends_with(".tmp");
}

// The default gives no protection; a file system that can restrict access must override it.
std::unique_ptr<WritableFile> FileSystem::NewPrivateFile(const std::string& path) {
  return NewWritableFile(path);
}

void FileSystem::WriteFileAtomically(const std::string& path, std::string_view data) {
  WriteAtomically(path, data, false);
}

void FileSystem::WritePrivateFileAtomically(const std::string& path, std::string_view data) {
  WriteAtomically(path, data, true);
}

void FileSystem::WriteAtomically(const std::string& path, std::string_view data, bool ownerOnly) {
  const std::string temp = TemporaryPathFor(path);
  try {
    auto file = ownerOnly ? NewPrivateFile(temp) : NewWritableFile(temp);
    file->Append(data);
    // Must precede the rename, or a crash could leave the target's name on incomplete data.
    file->Sync();
    file->Close();
    Rename(temp, path);
  } catch (const FileError&) {
    // A half-written temporary file is of no use to anyone: the old file stays as it was.
    try {
      // A failure to remove is swallowed so that the caller gets the original error.
      Remove(temp);
    } catch (const FileError&) {
    }
    throw;
  }
  // Outside the try because the new content is already in place; an error here means only that the
  // rename may not survive a crash.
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

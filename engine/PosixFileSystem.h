// PosixFileSystem is the FileSystem over the operating system's calls (open, write, fsync,
// rename, unlink, mkdir). Stateless: any thread may use it; errors name the call and the path.
#pragma once

#include "engine/FileSystem.h"

namespace engine {

class PosixFileSystem : public FileSystem {
 public:
  bool Exists(const std::string& path) override;
  std::string ReadFile(const std::string& path) override;
  // A missing file costs no exception.
  std::optional<std::string> ReadFileIfExists(const std::string& path) override;
  std::optional<char> LastByte(const std::string& path) override;
  // One open, fstat and read of the head alone.
  std::optional<std::string> ReadHead(const std::string& path, size_t count, size_t& size) override;
  // A large file goes into memory that is made ready in one call, not page by page as it fills.
  std::unique_ptr<FileBytes> ReadBytes(const std::string& path) override;
  // One buffer of `piece` bytes, read again for each piece.
  std::unique_ptr<FilePieces> ReadInPieces(const std::string& path, size_t piece) override;
  std::unique_ptr<WritableFile> NewWritableFile(const std::string& path) override;
  // Mode 0600, also for a file that existed with another mode.
  std::unique_ptr<WritableFile> NewPrivateFile(const std::string& path) override;
  std::unique_ptr<WritableFile> AppendableFile(const std::string& path) override;
  void Rename(const std::string& from, const std::string& to) override;
  bool Remove(const std::string& path) override;
  void SyncDir(const std::string& dir) override;
  void CreateDirs(const std::string& dir) override;
  std::vector<std::string> ListFiles(const std::string& dir) override;
};

}  // namespace engine

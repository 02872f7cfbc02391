// FileSystem is the one door to files for the engine and the game: read, create-and-write,
// fsync, rename, remove, fsync of a folder, plus the atomic write and copy built on them
// (temporary file in the same folder, fsync, rename, fsync of the folder). Real() is the POSIX
// implementation; tests use FaultInjectingFileSystem. Failures throw FileError. Implementations
// are safe to call from any thread; a WritableFile belongs to the one thread that writes it.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FileError : public std::runtime_error {
 public:
  enum class Kind { NotFound, Io, Injected };
  FileError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  Kind GetKind() const { return kind_; }

 private:
  Kind kind_;
};

class WritableFile {
 public:
  virtual ~WritableFile() = default;
  virtual void Append(std::string_view data) = 0;
  // Makes what was appended durable.
  virtual void Sync() = 0;
  virtual void Close() = 0;
};

// The bytes of a whole file, read once, valid while this lives.
class FileBytes {
 public:
  virtual ~FileBytes() = default;
  virtual std::string_view View() const = 0;
};

// A file read piece by piece, for a reader that works as it reads (a parse), so that it works on
// bytes still in the cache and the whole is never held. Belongs to the thread that reads it.
class FilePieces {
 public:
  virtual ~FilePieces() = default;
  // The file's size when it was opened (0 when it cannot be told).
  virtual size_t Size() const = 0;
  // The next piece, valid until the next call; empty at the end. Failures throw FileError.
  virtual std::string_view Next() = 0;
};

// The bytes of a file held as a text.
class TextBytes : public FileBytes {
 public:
  explicit TextBytes(std::string text) : text_(std::move(text)) {}
  std::string_view View() const override { return text_; }

 private:
  std::string text_;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  virtual bool Exists(const std::string& path) = 0;
  // Throws FileError of kind NotFound when the file is missing.
  virtual std::string ReadFile(const std::string& path) = 0;
  // Creates the file, or empties an existing one.
  virtual std::unique_ptr<WritableFile> NewWritableFile(const std::string& path) = 0;
  // The same for a file that only its owner may read and write, from its first byte on; where
  // files have no owners (in memory) it is NewWritableFile.
  virtual std::unique_ptr<WritableFile> NewPrivateFile(const std::string& path);
  // Opens the file for adding at its end (created when missing): every write lands at the end.
  virtual std::unique_ptr<WritableFile> AppendableFile(const std::string& path) = 0;
  // Replaces `to` when it exists.
  virtual void Rename(const std::string& from, const std::string& to) = 0;
  // False when there was nothing to remove.
  virtual bool Remove(const std::string& path) = 0;
  // Makes the folder's entries (creations, renames, removals) durable.
  virtual void SyncDir(const std::string& dir) = 0;
  // Creates the folder and its missing parents.
  virtual void CreateDirs(const std::string& dir) = 0;
  // Names of the files directly in the folder, sorted; none when the folder is missing.
  virtual std::vector<std::string> ListFiles(const std::string& dir) = 0;

  // The file's content for reading once, as ReadFile gives it and with its errors; a large file
  // is read where copying it costs least (by default, it is ReadFile's text).
  virtual std::unique_ptr<FileBytes> ReadBytes(const std::string& path);
  // The file's content in pieces of at most `piece` bytes, with ReadFile's errors. The base reads
  // it whole (ReadBytes).
  virtual std::unique_ptr<FilePieces> ReadInPieces(const std::string& path, size_t piece);
  // The file's content, none when it is missing; other failures throw. The base catches
  // ReadFile's error.
  virtual std::optional<std::string> ReadFileIfExists(const std::string& path);
  // The file's last byte, none when it is missing or empty; other failures throw. The base reads
  // the whole file.
  virtual std::optional<char> LastByte(const std::string& path);
  // The file's first `count` bytes (all of it when it is shorter), for a reader of its header
  // alone, and the whole file's size in `size`; none when it is missing, other failures throw.
  // The base reads the whole file.
  virtual std::optional<std::string> ReadHead(const std::string& path, size_t count, size_t& size);
  // Writes `data` so that `path` holds either its old or its new content whatever happens; a
  // failed write leaves no temporary file behind.
  void WriteFileAtomically(const std::string& path, std::string_view data);
  // The same for a file that only its owner may read (NewPrivateFile).
  void WritePrivateFileAtomically(const std::string& path, std::string_view data);
  // Copies `from` over `to` the same way.
  void CopyFileAtomically(const std::string& from, const std::string& to);
  // Whether a file name is one of the atomic writes' temporary files.
  static bool IsTemporaryName(const std::string& name);

  static std::string ParentOf(const std::string& path);

  // The process-wide POSIX file system.
  static FileSystem& Real();

 private:
  void WriteAtomically(const std::string& path, std::string_view data, bool ownerOnly);
};

}  // namespace engine

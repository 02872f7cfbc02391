/*
 * Carries out the file operations with POSIX calls, and folder creation and listing with
 * std::filesystem. The read methods open a descriptor, take its size as a hint and share ReadInto,
 * which does the looping; the hint may be stale, so the bytes actually read decide the result.
 * Writers and piecewise readers keep their descriptor in an object that closes it. ReadInto closes
 * the descriptor itself when a read fails, so its callers must not close it again.
 */
#include "engine/PosixFileSystem.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace engine {
namespace {

// Takes the error as a value, so a caller can save errno, clean up and then report the first
// failure. Only ENOENT becomes NotFound.
[[noreturn]] void Fail(const std::string& call, const std::string& path, int error) {
  auto kind = error == ENOENT ? FileError::Kind::NotFound : FileError::Kind::Io;
  throw FileError(kind, call + " " + path + ": " + std::strerror(error));
}

// Owns the descriptor; -1 means closed. The destructor ignores a failing close, so a caller who
// needs to hear of it must call Close.
class PosixWritableFile : public WritableFile {
 public:
  PosixWritableFile(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
  ~PosixWritableFile() override {
    if (fd_ >= 0) ::close(fd_);
  }
  void Append(std::string_view data) override {
    while (!data.empty()) {
      // One write may take only part of the data: if 4 of 10 bytes go out, the loop continues with
      // the other 6. A signal before any byte was written just means trying again.
      ssize_t n = ::write(fd_, data.data(), data.size());
      if (n < 0) {
        if (errno == EINTR) continue;
        Fail("write", path_, errno);
      }
      data.remove_prefix(static_cast<size_t>(n));
    }
  }
  void Sync() override {
    if (::fsync(fd_) != 0) Fail("fsync", path_, errno);
  }
  void Close() override {
    if (fd_ < 0) return;
    int fd = fd_;
    // Cleared before closing, so the destructor does not close the same number again after a
    // failure, when another thread may already have been given it.
    fd_ = -1;
    if (::close(fd) != 0) Fail("close", path_, errno);
  }

 private:
  std::string path_;
  int fd_;
};

// An open file for reading, -1 when it is missing; other failures throw.
int OpenIfExists(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 && errno != ENOENT) Fail("open", path, errno);
  return fd;
}

// The same, and a missing file throws too.
int OpenForReading(const std::string& path) {
  const int fd = OpenIfExists(path);
  if (fd < 0) Fail("open", path, ENOENT);
  return fd;
}

// The size of an open file; 0 when it cannot be told.
size_t SizeOf(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 && info.st_size > 0 ? static_cast<size_t>(info.st_size) : 0;
}

// Reads into `into` until the end of the file or `room` bytes; closes `fd` when a read fails.
size_t ReadInto(int fd, const std::string& path, char* into, size_t room) {
  size_t used = 0;
  while (used < room) {
    const ssize_t n = ::read(fd, into + used, room - used);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Saved first, because close may overwrite errno.
      const int error = errno;
      ::close(fd);
      Fail("read", path, error);
    }
    if (n == 0) break;
    used += static_cast<size_t>(n);
  }
  return used;
}

// The rest of the file as text, read straight into it: sized from `size` (the file's, when
// known), grown when the file is longer.
std::string ReadRest(int fd, const std::string& path, size_t size) {
  // The spare byte lets an unchanged file end without growing the buffer: 100 bytes leave one of
  // 101 free, which proves the end was reached. A full buffer means there may be more, so it
  // doubles to 202.
  std::string data(size > 0 ? size + 1 : size_t{65536}, '\0');
  size_t used = 0;
  for (;;) {
    used += ReadInto(fd, path, data.data() + used, data.size() - used);
    if (used < data.size()) break;
    data.resize(2 * data.size());
  }
  data.resize(used);
  return data;
}

// From this size on, a whole file read once goes into memory mapped and filled in one call:
// page by page, the faults cost more than the copy.
constexpr size_t kMappedFrom = 256 * 1024;

// Owns an anonymous mapping, not a mapping of the file, so later changes to the file do not show
// in it. Data() is null when the mapping failed; the view is empty until SetSize.
class MappedBytes : public FileBytes {
 public:
  explicit MappedBytes(size_t room) : room_(room) {
    void* block = ::mmap(nullptr, room, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    data_ = block == MAP_FAILED ? nullptr : static_cast<char*>(block);
  }
  ~MappedBytes() override {
    if (data_) ::munmap(data_, room_);
  }
  MappedBytes(const MappedBytes&) = delete;
  MappedBytes& operator=(const MappedBytes&) = delete;
  char* Data() { return data_; }
  void SetSize(size_t size) { size_ = size; }
  std::string_view View() const override { return {data_, size_}; }

 private:
  size_t room_;
  char* data_;
  size_t size_ = 0;
};

// The pieces of an open file, read into one buffer; the file is closed at its end.
class PosixPieces : public FilePieces {
 public:
  // Takes over the descriptor only once construction succeeds. A piece size of 0 is raised to 1,
  // since an empty piece means the end.
  PosixPieces(std::string path, int fd, size_t piece)
      : path_(std::move(path)),
        fd_(fd),
        size_(SizeOf(fd)),
        piece_(std::max<size_t>(1, piece)),
        buffer_(new char[piece_]) {}
  ~PosixPieces() override {
    if (fd_ >= 0) ::close(fd_);
  }
  PosixPieces(const PosixPieces&) = delete;
  PosixPieces& operator=(const PosixPieces&) = delete;

  size_t Size() const override { return size_; }
  std::string_view Next() override {
    if (fd_ < 0) return {};
    size_t used = 0;
    try {
      used = ReadInto(fd_, path_, buffer_.get(), piece_);
    } catch (...) {
      // Otherwise the destructor would close it a second time.
      fd_ = -1;  // closed by the failed read
      throw;
    }
    // ReadInto stops short only at the end of the file, so it can be closed now. A 10-byte file in
    // pieces of 4 gives 4, 4, 2, then empty; an 8-byte one gives 4, 4, and finds its end on the
    // third call.
    if (used < piece_) {
      ::close(fd_);
      fd_ = -1;
    }
    return {buffer_.get(), used};
  }

 private:
  std::string path_;
  int fd_;
  size_t size_;
  size_t piece_;
  std::unique_ptr<char[]> buffer_;
};

}  // namespace

bool PosixFileSystem::Exists(const std::string& path) {
  struct stat st;
  // True for folders too; any failure of stat, not just a missing path, gives false.
  return ::stat(path.c_str(), &st) == 0;
}

std::string PosixFileSystem::ReadFile(const std::string& path) {
  std::optional<std::string> data = ReadFileIfExists(path);
  if (!data) Fail("open", path, ENOENT);
  return std::move(*data);
}

std::optional<std::string> PosixFileSystem::ReadFileIfExists(const std::string& path) {
  const int fd = OpenIfExists(path);
  if (fd < 0) return std::nullopt;
  std::string data = ReadRest(fd, path, SizeOf(fd));
  ::close(fd);
  return data;
}

std::optional<std::string> PosixFileSystem::ReadHead(const std::string& path, size_t count,
                                                     size_t& size) {
  // Set before the open, so a missing file reports 0.
  size = 0;
  const int fd = OpenIfExists(path);
  if (fd < 0) return std::nullopt;
  size = SizeOf(fd);
  std::string head;
  if (size == 0) {  // a size that cannot be told: the whole file tells it
    head = ReadRest(fd, path, 0);
    size = head.size();
    if (head.size() > count) head.resize(count);
  } else {
    // For a count of 16, a 10-byte file gives a 10-byte head. The second resize trims the head if
    // the file shrank after its size was taken.
    head.resize(std::min(count, size));
    head.resize(ReadInto(fd, path, head.data(), head.size()));
  }
  ::close(fd);
  return head;
}

std::optional<char> PosixFileSystem::LastByte(const std::string& path) {
  const int fd = OpenIfExists(path);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    int error = errno;
    ::close(fd);
    Fail("fstat", path, error);
  }
  char last = 0;
  ssize_t n = 0;
  if (info.st_size > 0) {
    do {
      // Reads just the one byte at its offset, however large the file. n stays 0 for an empty
      // file, and is 0 as well when the file shrank since fstat; both give none.
      n = ::pread(fd, &last, 1, info.st_size - 1);
    } while (n < 0 && errno == EINTR);
  }
  int error = errno;
  ::close(fd);
  if (n < 0) Fail("read", path, error);
  if (n == 0) return std::nullopt;
  return last;
}

std::unique_ptr<FileBytes> PosixFileSystem::ReadBytes(const std::string& path) {
  const int fd = OpenForReading(path);
  const size_t size = SizeOf(fd);
  std::unique_ptr<FileBytes> bytes;
  if (size >= kMappedFrom) {
    // One byte more than the size shows whether the file grew: for 300000 bytes the room is
    // 300001, and only a longer file fills it.
    auto mapped = std::make_unique<MappedBytes>(size + 1);
    if (mapped->Data()) {
      const size_t used = ReadInto(fd, path, mapped->Data(), size + 1);
      if (used <= size) {
        mapped->SetSize(used);
        bytes = std::move(mapped);
      } else {
        // The file grew as it was read: the rest goes after a copy of what came.
        std::string text(mapped->Data(), used);
        text.append(ReadRest(fd, path, 0));
        bytes = std::make_unique<TextBytes>(std::move(text));
      }
    }
  }
  // Reached by small files, those of unknown size and failed mappings. Nothing has been read in
  // these cases, so ReadRest starts at the first byte.
  if (!bytes) bytes = std::make_unique<TextBytes>(ReadRest(fd, path, size));
  ::close(fd);
  return bytes;
}

std::unique_ptr<FilePieces> PosixFileSystem::ReadInPieces(const std::string& path, size_t piece) {
  const int fd = OpenForReading(path);
  // If the buffer cannot be allocated, the destructor of PosixPieces does not run, so the
  // descriptor is closed here.
  try {
    return std::make_unique<PosixPieces>(path, fd, piece);
  } catch (...) {
    ::close(fd);
    throw;
  }
}

std::unique_ptr<WritableFile> PosixFileSystem::NewWritableFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) Fail("open", path, errno);
  return std::make_unique<PosixWritableFile>(path, fd);
}

std::unique_ptr<WritableFile> PosixFileSystem::NewPrivateFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) Fail("open", path, errno);
  // Wrapped before fchmod, so that a failure there closes the descriptor as the exception leaves.
  auto file = std::make_unique<PosixWritableFile>(path, fd);
  // The mode given to open applies only to a file it creates; an existing file would keep its
  // wider permissions.
  if (::fchmod(fd, 0600) != 0) Fail("fchmod", path, errno);
  return file;
}

std::unique_ptr<WritableFile> PosixFileSystem::AppendableFile(const std::string& path) {
  // O_APPEND makes the system move to the end for each write, even if another writer has
  // lengthened the file meanwhile.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) Fail("open", path, errno);
  return std::make_unique<PosixWritableFile>(path, fd);
}

void PosixFileSystem::Rename(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) Fail("rename", from + " -> " + to, errno);
}

bool PosixFileSystem::Remove(const std::string& path) {
  if (::unlink(path.c_str()) == 0) return true;
  if (errno == ENOENT) return false;
  Fail("unlink", path, errno);
}

void PosixFileSystem::SyncDir(const std::string& dir) {
  // fsync needs a descriptor, and a read-only one serves for a folder; O_DIRECTORY refuses
  // anything else.
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) Fail("open", dir, errno);
  int rc = ::fsync(fd);
  int error = errno;
  ::close(fd);
  if (rc != 0) Fail("fsync", dir, error);
}

void PosixFileSystem::CreateDirs(const std::string& dir) {
  std::error_code ec;
  // A folder that already exists is no error.
  std::filesystem::create_directories(dir, ec);
  if (ec) throw FileError(FileError::Kind::Io, "mkdir " + dir + ": " + ec.message());
}

std::vector<std::string> PosixFileSystem::ListFiles(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  std::filesystem::directory_iterator it(dir, ec);
  if (ec == std::errc::no_such_file_or_directory) return names;
  if (ec) throw FileError(FileError::Kind::Io, "list " + dir + ": " + ec.message());
  for (const auto& entry : it) {
    // Subfolders are skipped, and so is an entry whose type cannot be read. A link to a regular
    // file counts as one.
    if (entry.is_regular_file(ec)) names.push_back(entry.path().filename().string());
  }
  // The system lists entries in no set order.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace engine

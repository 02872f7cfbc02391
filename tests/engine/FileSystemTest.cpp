/*
 * Runs the real POSIX file system and the fault-injecting one through the same kinds of calls and
 * compares what comes back. The POSIX tests work in a folder of their own under the temporary
 * directory, which they clear before and after. One test drives both implementations through the
 * shared base type, so their answers for missing, empty and cut-off files have to agree. The last
 * two tests use the fault-injecting one alone, to see what a crash keeps and how a failing step
 * leaves the folder.
 */
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/FaultInjectingFileSystem.h"
#include "engine/PosixFileSystem.h"
#include "tests/support/EngineTest.h"

namespace enginetest {
namespace {

using engine::FaultInjectingFileSystem;
using engine::FileError;

TEST(FileSystemTest, PosixWritesCopiesAndRemovesAtomically) {
  // The process id keeps test runs going on at the same time out of each other's folder. The
  // folder is still cleared first, since a run that broke off before its last line may have left
  // one under the same id.
  auto dir = std::filesystem::temp_directory_path() / ("vantora-fs-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  auto& fs = engine::FileSystem::Real();
  fs.CreateDirs((dir / "a/b").string());
  std::string file = (dir / "a/b/f.dat").string();
  EXPECT_FALSE(fs.ReadFileIfExists(file));
  fs.WriteFileAtomically(file, "one");
  fs.WriteFileAtomically(file, "two");
  EXPECT_EQ(fs.ReadFile(file), "two");
  // Names come back without their folder, and the single entry also shows that writing twice left
  // no helper file behind.
  EXPECT_EQ(fs.ListFiles((dir / "a/b").string()), (std::vector<std::string>{"f.dat"}));
  fs.CopyFileAtomically(file, file + ".bkp");
  EXPECT_EQ(fs.ReadFile(file + ".bkp"), "two");
  EXPECT_EQ(fs.ListFiles((dir / "a/b").string()), (std::vector<std::string>{"f.dat", "f.dat.bkp"}));
  EXPECT_TRUE(fs.ListFiles((dir / "missing").string()).empty());
  EXPECT_TRUE(fs.Remove(file));
  EXPECT_FALSE(fs.Remove(file));
  try {
    fs.ReadFile(file);
    FAIL();
  } catch (const FileError& e) {
    EXPECT_EQ(e.GetKind(), FileError::Kind::NotFound);
  }
  std::filesystem::remove_all(dir);
}

// The file's pieces put together, each at most `piece` bytes, and its size as told.
std::pair<std::string, size_t> InPieces(engine::FileSystem& fs, const std::string& file,
                                        size_t piece) {
  std::unique_ptr<engine::FilePieces> pieces = fs.ReadInPieces(file, piece);
  std::string whole;
  // The view is copied into the string before the next call to Next, and an empty view is the end
  // mark. A text of 3 bytes with a piece of 2 therefore takes at least two rounds.
  for (std::string_view next; !(next = pieces->Next()).empty();) {
    EXPECT_LE(next.size(), piece);
    whole.append(next);
  }
  // Asking again after the end has to give the end again, not start over or fail.
  EXPECT_TRUE(pieces->Next().empty());
  return {whole, pieces->Size()};
}

// The POSIX readings of the last byte, of the head alone and in pieces answer as the base that
// reads the whole file.
TEST(FileSystemTest, TheLastByteIsTheWholeFilesLastByte) {
  auto dir = std::filesystem::temp_directory_path() / ("vantora-last-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  auto& posix = engine::FileSystem::Real();
  FaultInjectingFileSystem memory;
  posix.CreateDirs(dir.string());
  memory.CreateDirs(dir.string());
  const std::string file = (dir / "f").string();
  // The cast gives both pointers one type, without which the braced list would not compile.
  for (engine::FileSystem* fs : {&posix, static_cast<engine::FileSystem*>(&memory)}) {
    EXPECT_EQ(fs->LastByte(file), std::nullopt) << "missing";
    size_t size = 0;
    EXPECT_EQ(fs->ReadHead(file, 4, size), std::nullopt) << "missing";
    EXPECT_EQ(fs->ReadFileIfExists(file), std::nullopt) << "missing";
    for (const std::string text : {"", "a", "{}\n", "{}\n{\"cut"}) {
      fs->WriteFileAtomically(file, text);
      // An empty file has no last byte and so answers like a missing one. Only ReadFileIfExists
      // and ReadHead tell the two apart.
      EXPECT_EQ(fs->LastByte(file), text.empty() ? std::nullopt : std::optional(text.back()))
          << text;
      for (size_t count : {size_t{0}, size_t{2}, size_t{100}}) {
        // None of the texts is 99 bytes long, so a ReadHead that leaves the size untouched is
        // caught. The size is that of the whole file even if less is read: "{}\n" with a count of
        // 2 gives "{}" and 3.
        size_t size = 99;
        EXPECT_EQ(fs->ReadHead(file, count, size), text.substr(0, count)) << text;
        EXPECT_EQ(fs->ReadFileIfExists(file), text) << text;
        EXPECT_EQ(size, text.size()) << text;
      }
      EXPECT_EQ(InPieces(*fs, file, 2), std::make_pair(text, text.size())) << text;
    }
    fs->Remove(file);
  }
  std::filesystem::remove_all(dir);
}

TEST(FileSystemTest, PosixReadsEveryFileWholeAsTextOrAsBytesOrInPieces) {
  auto dir = std::filesystem::temp_directory_path() / ("vantora-read-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  auto& fs = engine::FileSystem::Real();
  fs.CreateDirs(dir.string());
  // Around the sizes where the reads change their way: the first buffer, the mapped reads.
  for (size_t size : {size_t{0}, size_t{1}, size_t{65535}, size_t{65536}, size_t{65537},
                      size_t{256 * 1024 - 1}, size_t{256 * 1024}, size_t{700001}}) {
    std::string text(size, 'x');
    // Marks at uneven places make a swapped, repeated or lost block visible, which a run of equal
    // letters would hide. Byte 0 is 'a', byte 997 is 'j' and byte 1994 is 's'.
    for (size_t i = 0; i < size; i += 997) text[i] = static_cast<char>('a' + i % 26);
    const std::string file = (dir / std::to_string(size)).string();
    fs.WriteFileAtomically(file, text);
    EXPECT_EQ(fs.ReadFile(file), text) << size;
    EXPECT_EQ(fs.ReadBytes(file)->View(), text) << size;
    // Pieces that end at the file's end, short of it, and one that holds it all.
    for (size_t piece : {size_t{1000}, size_t{65536}, size_t{1 << 20}}) {
      EXPECT_EQ(InPieces(fs, file, piece), std::make_pair(text, size)) << size << " " << piece;
    }
  }
  const std::string gone = (dir / "gone").string();
  // The three ways of reading must fail alike, down to the wording, and already at the call
  // itself: ReadInPieces may not wait for the first Next.
  for (int way : {0, 1, 2}) {
    try {
      if (way == 0) (void)fs.ReadFile(gone);
      if (way == 1) (void)fs.ReadBytes(gone);
      if (way == 2) (void)fs.ReadInPieces(gone, 1000);
      FAIL() << "read a missing file";
    } catch (const FileError& e) {
      EXPECT_EQ(e.GetKind(), FileError::Kind::NotFound);
      std::string message = "open ";
      message.append(gone).append(": No such file or directory");
      EXPECT_EQ(std::string(e.what()), message);
    }
  }
  std::filesystem::remove_all(dir);
}

TEST(FileSystemTest, ACrashDropsWhatWasNotMadeDurable) {
  FaultInjectingFileSystem fs;
  fs.CreateDirs("d");
  auto f = fs.NewWritableFile("d/x");
  f->Append("synced");
  f->Sync();
  f->Append(" and more");
  // Makes the name d/x durable. The content is durable only up to the Sync above, so " and more"
  // is lost in the crash.
  fs.SyncDir("d");
  fs.Rename("d/x", "d/y");  // the folder is not synced after this
  // Neither the content nor the name of this file is ever synced, so nothing of it may remain.
  auto g = fs.NewWritableFile("d/z");
  g->Append("never synced");
  fs.Crash();
  auto files = fs.Files();
  EXPECT_EQ(files.size(), 1u);
  EXPECT_EQ(files["d/x"], "synced");
}

TEST(FileSystemTest, InjectedFaultsFailTheChosenStepOnly) {
  FaultInjectingFileSystem fs;
  fs.CreateDirs("d");
  // The fault hits the last step of the atomic write, when the data is already in a temporary
  // file, so the cleanup is tested too.
  fs.FailNext(FaultInjectingFileSystem::Step::Rename);
  EXPECT_THROW(fs.WriteFileAtomically("d/f", "data"), FileError);
  EXPECT_FALSE(fs.Exists("d/f"));
  EXPECT_TRUE(fs.ListFiles("d").empty()) << "a failed write leaves no temporary file";
  // The fault is used up by one failure, and the same call now goes through.
  fs.WriteFileAtomically("d/f", "data");
  EXPECT_EQ(fs.ReadFile("d/f"), "data");
  EXPECT_EQ(fs.ListFiles("d"), std::vector<std::string>{"f"});
  EXPECT_THROW(fs.NewWritableFile("nowhere/f"), FileError);
}

}  // namespace
}  // namespace enginetest

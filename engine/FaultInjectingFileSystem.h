// FaultInjectingFileSystem is an in-memory FileSystem for tests that models what survives a crash:
// appended data is durable only once its file is synced, and creations, renames and removals only
// once their folder is synced. Crash() drops everything that was not durable. A test can make the
// next step of a kind fail, or the n-th mutating step from now, to walk a save through every point
// of failure. Any thread may use it (one lock).
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "engine/FileSystem.h"

namespace engine {

class FaultInjectingFileSystem : public FileSystem {
 public:
  enum class Step { Create, Append, Sync, Close, Rename, Remove, SyncDir, Read };

  FaultInjectingFileSystem();

  bool Exists(const std::string& path) override;
  std::string ReadFile(const std::string& path) override;
  std::unique_ptr<WritableFile> NewWritableFile(const std::string& path) override;
  // Marks the file as its owner's alone; the mark moves with it on a rename.
  std::unique_ptr<WritableFile> NewPrivateFile(const std::string& path) override;
  std::unique_ptr<WritableFile> AppendableFile(const std::string& path) override;
  void Rename(const std::string& from, const std::string& to) override;
  bool Remove(const std::string& path) override;
  void SyncDir(const std::string& dir) override;
  void CreateDirs(const std::string& dir) override;
  std::vector<std::string> ListFiles(const std::string& dir) override;

  // The next step of this kind throws FileError of kind Injected and has no effect.
  void FailNext(Step step);
  // The mutating step `count` steps from now (0: the next one) fails that way; reads don't count.
  void FailAfter(int count);
  void ClearFaults();
  // Mutating steps so far.
  int StepCount() const;

  // Loses every change that was not made durable.
  void Crash();
  // Files as they are now (path -> content), for checks.
  std::map<std::string, std::string> Files() const;
  // Whether the file was made by NewPrivateFile.
  bool IsPrivate(const std::string& path) const;

 private:
  struct Node {
    std::string data;
    std::string synced;
    bool ownerOnly = false;
  };
  using NodePtr = std::shared_ptr<Node>;
  class File;

  static std::string Normal(const std::string& path);
  // Creates the file when missing; an existing one is emptied when `truncate`.
  std::unique_ptr<WritableFile> Open(const std::string& path, bool truncate,
                                     bool ownerOnly = false);
  void Check(Step step);  // call with the lock held
  void RequireDir(const std::string& path) const;

  mutable std::mutex mutex_;
  std::map<std::string, NodePtr> live_;
  std::map<std::string, NodePtr> durable_;
  std::set<std::string> dirs_;
  std::set<Step> failNext_;
  int failAfter_ = -1;
  int steps_ = 0;
};

}  // namespace engine

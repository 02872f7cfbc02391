/*
 * Keeps files in memory as nodes reached through two name tables: live_ is what callers see now,
 * durable_ is what a crash leaves. Each node also holds its current and its synced bytes, so
 * syncing a file and syncing its folder are separate steps. Steps that can be made to fail call
 * Check under the lock before they change anything. Open handles lock the same mutex and write
 * straight to their node, so they must not outlive the file system.
 */
#include "engine/FaultInjectingFileSystem.h"

#include <filesystem>

namespace engine {

// Holds the node rather than looking the path up again, so writes still reach the same file after
// it was renamed or removed.
class FaultInjectingFileSystem::File : public WritableFile {
 public:
  File(FaultInjectingFileSystem& fs, std::string path, NodePtr node)
      : fs_(fs), path_(std::move(path)), node_(std::move(node)) {}
  void Append(std::string_view data) override {
    std::lock_guard lock(fs_.mutex_);
    fs_.Check(Step::Append);
    node_->data.append(data);
  }
  void Sync() override {
    std::lock_guard lock(fs_.mutex_);
    fs_.Check(Step::Sync);
    // Covers the bytes only. A new file synced here is still lost in a crash until SyncDir records
    // its name.
    node_->synced = node_->data;
  }
  void Close() override {
    std::lock_guard lock(fs_.mutex_);
    fs_.Check(Step::Close);
  }

 private:
  FaultInjectingFileSystem& fs_;
  std::string path_;
  NodePtr node_;
};

FaultInjectingFileSystem::FaultInjectingFileSystem() { dirs_.insert("."); }

std::string FaultInjectingFileSystem::Normal(const std::string& path) {
  // Normalising keeps a trailing slash, so it is stripped to give "a/b/" and "a/b" one key; the
  // size test spares the root "/".
  std::string p = std::filesystem::path(path).lexically_normal().string();
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p.empty() ? "." : p;
}

// A mutating step is counted even when it then fails. With steps_ at 5, FailAfter(2) sets
// failAfter_ to 7: steps 5 and 6 pass, step 7 throws and disarms it.
void FaultInjectingFileSystem::Check(Step step) {
  if (step != Step::Read) {
    int n = steps_++;
    if (failAfter_ >= 0 && n == failAfter_) {
      failAfter_ = -1;
      throw FileError(FileError::Kind::Injected, "injected failure");
    }
  }
  if (failNext_.erase(step)) throw FileError(FileError::Kind::Injected, "injected failure");
}

void FaultInjectingFileSystem::RequireDir(const std::string& path) const {
  std::string dir = Normal(ParentOf(path));
  if (!dirs_.count(dir)) throw FileError(FileError::Kind::NotFound, "no folder " + dir);
}

bool FaultInjectingFileSystem::Exists(const std::string& path) {
  std::lock_guard lock(mutex_);
  std::string p = Normal(path);
  return live_.count(p) || dirs_.count(p);
}

std::string FaultInjectingFileSystem::ReadFile(const std::string& path) {
  std::lock_guard lock(mutex_);
  Check(Step::Read);
  auto it = live_.find(Normal(path));
  if (it == live_.end()) throw FileError(FileError::Kind::NotFound, "no file " + path);
  return it->second->data;
}

std::unique_ptr<WritableFile> FaultInjectingFileSystem::NewWritableFile(const std::string& path) {
  return Open(path, true);
}

std::unique_ptr<WritableFile> FaultInjectingFileSystem::NewPrivateFile(const std::string& path) {
  return Open(path, true, true);
}

std::unique_ptr<WritableFile> FaultInjectingFileSystem::AppendableFile(const std::string& path) {
  return Open(path, false);
}

std::unique_ptr<WritableFile> FaultInjectingFileSystem::Open(const std::string& path, bool truncate,
                                                             bool ownerOnly) {
  std::lock_guard lock(mutex_);
  Check(Step::Create);
  std::string p = Normal(path);
  RequireDir(p);
  // The lookup inserts an empty entry for a new name, so it must come after the checks that can
  // throw; otherwise a failed open would leave a null node behind.
  NodePtr& node = live_[p];
  if (!node) {
    node = std::make_shared<Node>();
  } else if (truncate) {
    node->data.clear();  // truncation keeps the file; the old data is gone once synced
  }
  // The mark is only ever set here, so reopening a private file the ordinary way keeps it private.
  if (ownerOnly) node->ownerOnly = true;
  return std::make_unique<File>(*this, p, node);
}

void FaultInjectingFileSystem::Rename(const std::string& from, const std::string& to) {
  std::lock_guard lock(mutex_);
  Check(Step::Rename);
  std::string f = Normal(from), t = Normal(to);
  auto it = live_.find(f);
  if (it == live_.end()) throw FileError(FileError::Kind::NotFound, "no file " + from);
  RequireDir(t);
  // Copied before the erase, which would otherwise drop the live table's reference. An existing
  // target is replaced in live_ only; durable_ keeps the old node until the folder is synced.
  NodePtr node = it->second;
  live_.erase(it);
  live_[t] = node;
}

bool FaultInjectingFileSystem::Remove(const std::string& path) {
  std::lock_guard lock(mutex_);
  Check(Step::Remove);
  return live_.erase(Normal(path)) > 0;
}

void FaultInjectingFileSystem::SyncDir(const std::string& dir) {
  std::lock_guard lock(mutex_);
  Check(Step::SyncDir);
  std::string d = Normal(dir);
  if (!dirs_.count(d)) throw FileError(FileError::Kind::NotFound, "no folder " + dir);
  auto inDir = [&](const std::string& p) { return Normal(ParentOf(p)) == d; };
  // Names gone from live_ are dropped first, then the current ones recorded, for this folder
  // alone. After a move from "a" to "b", syncing only "a" means a crash loses the file; syncing
  // only "b" leaves it under both names.
  for (auto it = durable_.begin(); it != durable_.end();) {
    it = inDir(it->first) && !live_.count(it->first) ? durable_.erase(it) : std::next(it);
  }
  for (auto& [p, node] : live_) {
    if (inDir(p)) durable_[p] = node;
  }
}

void FaultInjectingFileSystem::CreateDirs(const std::string& dir) {
  std::lock_guard lock(mutex_);
  // Adds each ancestor too: "a/b" records "a/b" and "a". Folders need no sync and survive Crash.
  for (std::filesystem::path p = Normal(dir); !p.empty() && p != "/"; p = p.parent_path()) {
    dirs_.insert(p.string());
  }
}

std::vector<std::string> FaultInjectingFileSystem::ListFiles(const std::string& dir) {
  std::lock_guard lock(mutex_);
  const std::string folder = Normal(dir);
  std::vector<std::string> names;
  for (const auto& [path, node] : live_) {
    std::filesystem::path p(path);
    if (p.parent_path().string() == folder) names.push_back(p.filename().string());
  }
  return names;  // the map keeps them sorted
}

void FaultInjectingFileSystem::FailNext(Step step) {
  std::lock_guard lock(mutex_);
  // A set, so arming one kind twice before it fires still gives a single failure.
  failNext_.insert(step);
}

void FaultInjectingFileSystem::FailAfter(int count) {
  std::lock_guard lock(mutex_);
  failAfter_ = steps_ + count;
}

void FaultInjectingFileSystem::ClearFaults() {
  std::lock_guard lock(mutex_);
  failNext_.clear();
  failAfter_ = -1;
}

int FaultInjectingFileSystem::StepCount() const {
  std::lock_guard lock(mutex_);
  return steps_;
}

void FaultInjectingFileSystem::Crash() {
  std::lock_guard lock(mutex_);
  live_ = durable_;
  // Both tables share these nodes by now, so the durable view is reset too. A file synced at "ab"
  // and then grown to "abc" reads "ab" again; one never synced comes back empty.
  for (auto& [p, node] : live_) node->data = node->synced;
}

bool FaultInjectingFileSystem::IsPrivate(const std::string& path) const {
  std::lock_guard lock(mutex_);
  auto it = live_.find(Normal(path));
  return it != live_.end() && it->second->ownerOnly;
}

std::map<std::string, std::string> FaultInjectingFileSystem::Files() const {
  std::lock_guard lock(mutex_);
  std::map<std::string, std::string> files;
  for (auto& [p, node] : live_) files[p] = node->data;
  return files;
}

}  // namespace engine

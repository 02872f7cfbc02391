// The real file system, counting the syncs (of files and folders) by the thread that made them
// and the atomic writes of the houses file, for the benchmarks that count a turn's file work. Any
// thread may call it (the counters are atomic); the benchmark owns it and gives it to the engine.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "engine/FileSystem.h"

namespace bench {

class CountingFiles : public engine::FileSystem {
 public:
  explicit CountingFiles(std::thread::id mainThread) : main_(mainThread) {}

  bool Exists(const std::string& path) override { return Real().Exists(path); }
  std::string ReadFile(const std::string& path) override { return Real().ReadFile(path); }
  std::unique_ptr<engine::WritableFile> NewWritableFile(const std::string& path) override {
    return std::make_unique<File>(*this, Real().NewWritableFile(path));
  }
  std::unique_ptr<engine::WritableFile> AppendableFile(const std::string& path) override {
    return std::make_unique<File>(*this, Real().AppendableFile(path));
  }
  void Rename(const std::string& from, const std::string& to) override {
    Real().Rename(from, to);
    if (to.ends_with("/HousesSaveData.dat")) ++housesWrites;
  }
  bool Remove(const std::string& path) override { return Real().Remove(path); }
  void SyncDir(const std::string& dir) override {
    Real().SyncDir(dir);
    CountSync();
  }
  void CreateDirs(const std::string& dir) override { Real().CreateDirs(dir); }
  std::vector<std::string> ListFiles(const std::string& dir) override {
    return Real().ListFiles(dir);
  }

  std::atomic<long> mainSyncs = 0;
  std::atomic<long> workerSyncs = 0;
  std::atomic<long> housesWrites = 0;

 private:
  class File : public engine::WritableFile {
   public:
    File(CountingFiles& owner, std::unique_ptr<engine::WritableFile> file)
        : owner_(owner), file_(std::move(file)) {}
    void Append(std::string_view data) override { file_->Append(data); }
    void Sync() override {
      file_->Sync();
      owner_.CountSync();
    }
    void Close() override { file_->Close(); }

   private:
    CountingFiles& owner_;
    std::unique_ptr<engine::WritableFile> file_;
  };

  static engine::FileSystem& Real() { return engine::FileSystem::Real(); }
  void CountSync() { ++(std::this_thread::get_id() == main_ ? mainSyncs : workerSyncs); }

  std::thread::id main_;
};

}  // namespace bench

// SaveDataProcessor<T> is the storage back end of one save container: LoadAsync makes one load
// attempt and, when it does not succeed, one restore from the backup and a second attempt;
// SaveAsync writes the container and then backs it up; the first save after a failed load first
// keeps the unreadable files aside. Failures are logged and answered as a result, never raised.
// Subclasses give the five storage steps (LocalSaveDataProcessor: files).
//
// Threads: LoadAsync and SaveAsync are called on the main thread, and their tasks complete there
// (in the engine's drain of the main-thread queue when a worker did part of the work); the
// storage steps say where they run. `saveLock` serialises this container's file steps. The back
// end refers to the container it does not own, and must outlive the tasks it answered.
#pragma once

#include <coroutine>
#include <exception>
#include <mutex>
#include <string>

#include "async/MainThreadQueue.h"
#include "async/Task.h"
#include "engine/Log.h"
#include "foundation/FileOperationResult.h"
#include "foundation/ISaveDataContainer.h"

namespace Tarvo::TarvoLibs::Utils {

namespace detail {

// The text of a caught exception, for the log.
std::string Describe(const std::exception_ptr& error);

// Resumes a coroutine on the main thread: at once when it is there already, else in the
// engine's next drain of the main-thread queue.
struct MainThreadAwaiter {
  bool await_ready() const { return async::MainThreadQueue::Instance().IsMainThread(); }
  void await_suspend(std::coroutine_handle<> h) const {
    async::MainThreadQueue::Instance().Post([h] { h.resume(); });
  }
  void await_resume() const noexcept {}
};
inline MainThreadAwaiter ResumeOnMainThread() { return {}; }

}  // namespace detail

template <ISaveDataContainer T>
class SaveDataProcessor {
 public:
  virtual ~SaveDataProcessor() = default;
  SaveDataProcessor(const SaveDataProcessor&) = delete;
  SaveDataProcessor& operator=(const SaveDataProcessor&) = delete;

  // Succeed, NoData or Failed; a failed or empty first attempt is followed by one restore and,
  // when that succeeds, a second attempt whose result is answered.
  async::Task<FileOperationResult> LoadAsync();
  // True when the container was written (also when the backup after it failed).
  async::Task<bool> SaveAsync();

 protected:
  SaveDataProcessor() = default;

  T& DataContainer() const { return *dataContainer_; }
  void SetDataContainer(T& container) { dataContainer_ = &container; }

  // Fills DataContainer from storage.
  virtual async::Task<void> LoadDataAsync() { return async::Completed(); }
  // Stamps and writes DataContainer.
  virtual async::Task<void> SaveDataAsync() { return async::Completed(); }
  virtual async::Task<bool> IsDataExistAsync() { return async::FromValue(false); }
  // Main thread.
  virtual FileOperationResult RestoreData() { return FileOperationResult::Failed; }
  // Main thread.
  virtual bool BackupData() { return true; }
  // Main thread, before the first save after a load that failed: keeps what could not be read.
  // False when that failed: the save then does not happen, so nothing unread is replaced.
  virtual bool KeepUnreadableAside() { return true; }

  std::mutex saveLock;

 private:
  async::Task<FileOperationResult> LoadInternalAsync();

  T* dataContainer_ = nullptr;
  // The last load failed, so the files on disk are not what the container holds.
  bool unreadableOnDisk_ = false;
};

template <ISaveDataContainer T>
async::Task<FileOperationResult> SaveDataProcessor<T>::LoadAsync() {
  auto first = LoadInternalAsync();
  FileOperationResult result = co_await first;
  if (result != FileOperationResult::Succeed && RestoreData() == FileOperationResult::Succeed) {
    auto second = LoadInternalAsync();
    const FileOperationResult again = co_await second;
    result = again;
  }
  unreadableOnDisk_ = result == FileOperationResult::Failed;
  co_return result;
}

template <ISaveDataContainer T>
async::Task<FileOperationResult> SaveDataProcessor<T>::LoadInternalAsync() {
  std::exception_ptr error;
  bool exists = false;
  try {
    auto existence = IsDataExistAsync();
    const bool found = co_await existence;
    exists = found;
    if (exists) {
      auto load = LoadDataAsync();
      co_await load;
    }
  } catch (...) {
    error = std::current_exception();
  }
  co_await detail::ResumeOnMainThread();
  if (error) {
    engine::Log::Error("Unable to load data! --> " + detail::Describe(error));
    co_return FileOperationResult::Failed;
  }
  co_return exists ? FileOperationResult::Succeed : FileOperationResult::NoData;
}

template <ISaveDataContainer T>
async::Task<bool> SaveDataProcessor<T>::SaveAsync() {
  if (unreadableOnDisk_) {
    if (!KeepUnreadableAside()) {
      engine::Log::Error("Unable to save data --> the unreadable files could not be kept aside");
      co_return false;
    }
    unreadableOnDisk_ = false;
  }
  std::exception_ptr error;
  try {
    auto write = SaveDataAsync();
    co_await write;
  } catch (...) {
    error = std::current_exception();
  }
  co_await detail::ResumeOnMainThread();
  if (error) {
    engine::Log::Error("Unable to save data --> " + detail::Describe(error));
    co_return false;
  }
  if (!BackupData()) engine::Log::Warning("Backup failed!");
  co_return true;
}

}  // namespace Tarvo::TarvoLibs::Utils

// LocalSaveDataProcessor<T> keeps a save container in the data directory: the data file holds the
// container's protected text and the backup file a copy of the last data file that was written
// whole. Every write, backup and restore replaces its file atomically through the engine's file
// system (temporary file in the same folder, fsync, rename, fsync of the folder), so a process
// that dies at any moment leaves each file with its old or its new content. Nothing unreadable is
// replaced unread: a restore keeps the damaged data file aside (or, when it cannot, the next save
// moves it aside before it writes), and the first save after a failed load moves both files
// aside. The load after a restore reads the backup itself, so a copy that fails loses nothing. A
// container may define HoldsSavedData(): a file read into it that answers false counts as
// unreadable, and an empty data file with a non-empty backup does too.
//
// Threads: the version stamp and a copy of the container are made on the calling (main) thread;
// the JSON text, its protection, the data file and then the backup (written from the same text)
// on a worker, and so is the read-and-fill; the restore runs on the main thread. Writes of one
// container land in the order their texts were made: a text never replaces a later one. The back
// end refers to the container it does not own.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "async/WorkerPool.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/FileSystem.h"
#include "foundation/SaveDataProcessor.h"
#include "foundation/SerializationHelper.h"
#include "foundation/UnreadableSaveFiles.h"

namespace Tarvo::TarvoLibs::Utils {

template <ISaveDataContainer T>
class LocalSaveDataProcessor : public SaveDataProcessor<T> {
 public:
  // Touches no file.
  LocalSaveDataProcessor(T& saveData, const std::string& saveDataFileName,
                         const std::string& saveDataBackupFileName)
      : saveDataPath(engine::Application::DataPath() + "/" + saveDataFileName),
        saveBackupDataPath(engine::Application::DataPath() + "/" + saveDataBackupFileName) {
    this->SetDataContainer(saveData);
  }

 protected:
  async::Task<void> LoadDataAsync() override {
    engine::FileSystem& files = Files();
    return async::RunOn(async::WorkerPool::Default(), [this, &files] {
      const std::string path = LoadPath();
      readBackup_ = false;
      const std::string text = files.ReadFile(path);
      if (text.empty()) {
        // Nothing to read; a backup with content is the better copy, and the next save's
        // backup step would replace it.
        const std::optional<std::string> backup = files.ReadFileIfExists(saveBackupDataPath);
        if (backup && !backup->empty()) throw std::runtime_error(saveDataPath + " is empty");
        return;
      }
      SerializationHelper<T>::DeserializeInto(text, this->DataContainer(), true);
      if constexpr (requires(const T& c) { c.HoldsSavedData(); }) {
        if (!this->DataContainer().HoldsSavedData()) {
          throw std::runtime_error(saveDataPath + " holds no saved data");
        }
      }
    });
  }

  async::Task<void> SaveDataAsync() override {
    this->DataContainer().Version = engine::Application::Version();
    engine::FileSystem& files = Files();
    // A copy is far cheaper than the text: the main thread only copies, the worker writes the
    // text from the copy (the container as it was at this call). The copy is assigned over the
    // one the last write handed back, which reuses its memory instead of allocating it all anew.
    std::optional<T> copy;
    uint64_t ticket = 0;
    {
      std::lock_guard lock(this->saveLock);
      if (!json::Serializer::IsNone(this->DataContainer())) {
        copy = std::move(spare_);
        spare_.reset();
        if (copy) {
          *copy = this->DataContainer();
        } else {
          copy.emplace(this->DataContainer());
        }
      }
      ticket = ++lastMade_;
    }
    return async::RunOn(
        async::WorkerPool::Default(), [this, &files, copy = std::move(copy), ticket]() mutable {
          const std::string json = copy ? SerializationHelper<T>::SerializeAsJson(*copy) : "";
          std::lock_guard lock(this->saveLock);
          if (copy && !spare_) spare_ = std::move(copy);
          if (ticket < lastWritten_) return;  // a later text is in the file
          if (dataNotKept_) {
            // The restore could not keep the unreadable data file: it goes aside before it is
            // replaced, or the save does not happen.
            if (files.Exists(saveDataPath)) {
              engine::Log::Warning("Kept the unreadable " + saveDataPath + " as " +
                                   UnreadableSaveFiles::MoveAside(files, saveDataPath));
            }
            dataNotKept_ = false;
          }
          const std::string text = SerializationHelper<T>::CompressAndEncryptData(json);
          files.WriteFileAtomically(saveDataPath, text);
          lastWritten_ = ticket;
          backupMade_ = WriteBackup(files, text);
        });
  }
  async::Task<bool> IsDataExistAsync() override {
    const bool exists = Files().Exists(LoadPath());
    if (!exists) readBackup_ = false;
    return async::FromValue(exists);
  }

  // The backup is written on the worker right after the data file; this answers how it went.
  bool BackupData() override { return backupMade_; }

  bool KeepUnreadableAside() override {
    std::lock_guard lock(this->saveLock);
    engine::FileSystem& files = Files();
    std::string kept;
    try {
      const std::optional<std::string> data = files.ReadFileIfExists(saveDataPath);
      const std::optional<std::string> backup = files.ReadFileIfExists(saveBackupDataPath);
      if (backup) kept = UnreadableSaveFiles::MoveAside(files, saveBackupDataPath);
      // A data file restored from the backup is a copy of it: the save replaces it.
      if (data && !data->empty() && data != backup) {
        kept += (kept.empty() ? "" : ", ") + UnreadableSaveFiles::MoveAside(files, saveDataPath);
      }
    } catch (...) {
      // What moved stays moved; the next save moves the rest.
      engine::Log::Error("Unable to keep the unreadable save files aside --> " +
                         engine::DescribeCurrentException());
      return false;
    }
    if (kept.empty()) return true;
    engine::Log::Error("The save could not be read and starts over; kept the files as " + kept);
    try {
      UnreadableSaveFiles::Prune(files, saveDataPath, saveBackupDataPath);
    } catch (...) {
      engine::Log::Warning("Unable to remove the oldest unreadable save files --> " +
                           engine::DescribeCurrentException());
    }
    return true;
  }

  FileOperationResult RestoreData() override {
    std::lock_guard lock(this->saveLock);
    engine::FileSystem& files = Files();
    if (!files.Exists(saveBackupDataPath)) return FileOperationResult::NoData;
    // The second attempt reads the backup itself, so a copy that fails below costs no progress.
    readBackup_ = true;
    try {
      // The data file could not be read: keep it rather than let the backup replace it.
      dataNotKept_ = true;
      if (const auto damaged = files.ReadFileIfExists(saveDataPath); damaged && !damaged->empty()) {
        const std::string aside = UnreadableSaveFiles::CopyAside(files, saveDataPath);
        engine::Log::Warning("Kept the unreadable " + saveDataPath + " as " + aside);
      }
      dataNotKept_ = false;
      UnreadableSaveFiles::Prune(files, saveDataPath, saveBackupDataPath);
      files.CopyFileAtomically(saveBackupDataPath, saveDataPath);
    } catch (...) {
      engine::Log::Error("Unable to restore " + saveDataPath +
                         " from its backup; the backup is read --> " +
                         engine::DescribeCurrentException());
    }
    return FileOperationResult::Succeed;
  }

 private:
  static engine::FileSystem& Files() { return engine::Engine::Current().Files(); }
  // The data file, or the backup for the load that follows a restore.
  const std::string& LoadPath() const { return readBackup_ ? saveBackupDataPath : saveDataPath; }

  // Under saveLock, on the worker: the backup from the text just written to the data file.
  bool WriteBackup(engine::FileSystem& files, const std::string& text) {
    try {
      files.WriteFileAtomically(saveBackupDataPath, text);
      return true;
    } catch (...) {
      engine::Log::Error("BackupData --> Unable to backup local save data! --> " +
                         engine::DescribeCurrentException());
      return false;
    }
  }

  const std::string saveDataPath;
  const std::string saveBackupDataPath;
  // Tickets of the texts made and of the last one written, under saveLock.
  uint64_t lastMade_ = 0;
  uint64_t lastWritten_ = 0;
  // The copy of the last text made, kept for the next save to assign over, under saveLock.
  std::optional<T> spare_;
  std::atomic<bool> backupMade_ = true;
  // A restore ran: the next load reads the backup.
  std::atomic<bool> readBackup_ = false;
  // An unreadable data file that no copy keeps yet, under saveLock: the next write moves it aside.
  bool dataNotKept_ = false;
};

}  // namespace Tarvo::TarvoLibs::Utils

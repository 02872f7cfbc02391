// LocalSaveDataProcessor<T> keeps a save container in the data directory: the data file holds the
// container's protected text and the backup file a copy of the last data file that was written
// whole. Every write, backup and restore replaces its file atomically through the engine's file
// system (temporary file in the same folder, fsync, rename, fsync of the folder), so a process
// that dies at any moment leaves each file with its old or its new content.
//
// Threads: the version stamp and the JSON text are made on the calling (main) thread; the
// protection, the data file and then the backup (written from the same text) on a worker, and so
// is the read-and-fill; the restore runs on the main thread. Writes of one container land in the
// order their texts were made: a text never replaces a later one. The back end refers to the
// container it does not own.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "async/WorkerPool.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/FileSystem.h"
#include "foundation/SaveDataProcessor.h"
#include "foundation/SerializationHelper.h"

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
      const std::string text = files.ReadFile(saveDataPath);
      SerializationHelper<T>::DeserializeInto(text, this->DataContainer(), true);
    });
  }

  async::Task<void> SaveDataAsync() override {
    this->DataContainer().Version = engine::Application::Version();
    engine::FileSystem& files = Files();
    std::string json;
    uint64_t ticket = 0;
    {
      std::lock_guard lock(this->saveLock);
      if (!json::Serializer::IsNone(this->DataContainer())) {
        json = SerializationHelper<T>::SerializeAsJson(this->DataContainer());
      }
      ticket = ++lastMade_;
    }
    return async::RunOn(
        async::WorkerPool::Default(), [this, &files, json = std::move(json), ticket] {
          std::lock_guard lock(this->saveLock);
          if (ticket < lastWritten_) return;  // a later text is in the file
          const std::string text = SerializationHelper<T>::CompressAndEncryptData(json);
          files.WriteFileAtomically(saveDataPath, text);
          lastWritten_ = ticket;
          backupMade_ = WriteBackup(files, text);
        });
  }
  async::Task<bool> IsDataExistAsync() override {
    return async::FromValue(Files().Exists(saveDataPath));
  }

  // The backup is written on the worker right after the data file; this answers how it went.
  bool BackupData() override { return backupMade_; }

  FileOperationResult RestoreData() override {
    std::lock_guard lock(this->saveLock);
    try {
      engine::FileSystem& files = Files();
      if (!files.Exists(saveBackupDataPath)) return FileOperationResult::NoData;
      files.CopyFileAtomically(saveBackupDataPath, saveDataPath);
      return FileOperationResult::Succeed;
    } catch (...) {
      return FileOperationResult::Failed;
    }
  }

 private:
  static engine::FileSystem& Files() { return engine::Engine::Current().Files(); }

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
  std::atomic<bool> backupMade_ = true;
};

}  // namespace Tarvo::TarvoLibs::Utils

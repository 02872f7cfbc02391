// PreferenceStore is the key-value store of the game's preferences: int, float and text values by
// key, kept in memory and written as one JSON file by Save (atomically: temporary file, fsync,
// rename, fsync of the folder), which the engine also calls on pause and on quit; SaveOnWorker
// makes the text at once and leaves the write to a worker (the engine's once-a-frame save). A key
// holding "" is present; a missing key reads as the fallback. Each write is followed by a copy in
// "<file>.bkp". An entry of a wrong type or out of range is logged and left out alone; a file
// that cannot be read at all is logged, renamed aside (never overwritten) and replaced by its
// backup, or by an empty store without one. Main thread only (its worker writes only the files);
// owned by the Engine; uses a FileSystem it does not own and waits for its worker's write when it
// goes.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "async/Task.h"

namespace engine {

class FileSystem;

class PreferenceStore {
 public:
  // With an empty path the store lives in memory only.
  PreferenceStore(FileSystem& files, std::string path);
  ~PreferenceStore();
  PreferenceStore(PreferenceStore&&) = default;

  // Replaces the contents with the file's, or the backup's when the file cannot be read (a
  // missing file and backup give an empty store).
  void Load();
  // Writes the file when something changed since the last write, after the worker's writes in
  // flight; false (logged) when it failed, and the changes stay pending.
  bool Save();
  // As Save, with the write on a worker: a failure is logged there and the changes count as
  // unsaved again for the next save. Writes land in the order their texts were made.
  void SaveOnWorker();
  // Whether a write handed to the worker is still running.
  bool Writing() const;

  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string value);
  // A key of another type reads as the fallback.
  int GetInt(std::string_view key, int fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0) const;
  std::string GetString(std::string_view key, std::string fallback = "") const;
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  bool HasUnsavedChanges() const { return dirty_; }
  const std::string& Path() const { return path_; }

 private:
  using Value = std::variant<int, float, std::string>;
  std::string Serialize() const;
  // False when the text is not a store file.
  bool Parse(const std::string& text, std::map<std::string, Value, std::less<>>& out) const;
  void SetAside();
  std::string BackupPath() const;
  // Reads the backup in place of the file, when there is one that reads.
  void LoadBackup();
  // The file writes, shared with the worker; kept apart so that the store stays movable.
  struct Writer {
    std::mutex lock;
    uint64_t lastMade = 0;     // texts made, main thread
    uint64_t lastWritten = 0;  // under lock
    std::atomic<bool> failed = false;
    std::vector<async::Task<void>> writing;  // main thread
    // Writes `text` unless a later text is in the file already.
    void Write(FileSystem& files, const std::string& path, const std::string& text,
               uint64_t ticket);
  };

  FileSystem& files_;
  std::string path_;
  std::map<std::string, Value, std::less<>> values_;
  bool dirty_ = false;
  // Shared with the writes in flight, which the store's end waits for.
  std::shared_ptr<Writer> writer_ = std::make_shared<Writer>();
};

}  // namespace engine

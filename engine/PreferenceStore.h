// PreferenceStore is the key-value store of the game's preferences: int, float and text values by
// key, kept in memory and written as one JSON file by Save (atomically: temporary file, fsync,
// rename, fsync of the folder), which the engine also calls on pause and on quit. A key holding ""
// is present; a missing key reads as the fallback. Each save is followed by a copy in "<file>.bkp".
// An entry of a wrong type or out of range is logged and left out alone; a file that cannot be
// read at all is logged, renamed aside (never overwritten) and replaced by its backup, or by an
// empty store without one. Main thread only; owned by the Engine; uses a FileSystem it
// does not own.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class FileSystem;

class PreferenceStore {
 public:
  // With an empty path the store lives in memory only.
  PreferenceStore(FileSystem& files, std::string path);

  // Replaces the contents with the file's, or the backup's when the file cannot be read (a
  // missing file and backup give an empty store).
  void Load();
  // Writes the file when something changed since the last write; false (logged) when it failed,
  // and the changes stay pending.
  bool Save();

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

  FileSystem& files_;
  std::string path_;
  std::map<std::string, Value, std::less<>> values_;
  bool dirty_ = false;
};

}  // namespace engine

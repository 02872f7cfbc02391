/*
 * Keeps typed values in a map ordered by key and turns them into JSON text and back. Setters and
 * deletes touch only the map and raise dirty_; both saves make the text on the calling thread and
 * number it with a ticket. Writer::Write, called under Writer's lock, uses the tickets so that an
 * older text does not replace a newer one. A failed worker write comes back through Writer's
 * failed flag, which the next save turns into dirty_ again.
 */
#include "engine/PreferenceStore.h"

#include <algorithm>
#include <boost/json.hpp>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

#include "async/WorkerPool.h"
#include "engine/FileSystem.h"
#include "engine/Log.h"

namespace engine {
namespace {

namespace json = boost::json;

// JSON has no NaN or infinity, so these become quoted words that ReadFloat knows. to_chars gives
// the shortest text that reads back as the same float: 0.1f becomes 0.1, and 3.0f becomes 3.
std::string FloatText(float v) {
  if (std::isnan(v)) return "\"nan\"";
  if (std::isinf(v)) return v > 0 ? "\"inf\"" : "\"-inf\"";
  char buffer[32];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
  return std::string(buffer, end);
}

// Takes integers as well as reals, since FloatText writes 3.0f as 3 and the parser makes that an
// integer. On false, out is unchanged.
bool ReadFloat(const json::value& v, float& out) {
  if (v.is_number()) {
    out = static_cast<float>(v.to_number<double>());
    return true;
  }
  if (!v.is_string()) return false;
  const auto& s = v.get_string();
  if (s == "nan")
    out = NAN;
  else if (s == "inf")
    out = INFINITY;
  else if (s == "-inf")
    out = -INFINITY;
  else
    return false;
  return true;
}

std::string BackupPathOf(const std::string& path) { return path + ".bkp"; }

}  // namespace

PreferenceStore::PreferenceStore(FileSystem& files, std::string path)
    : files_(files), path_(std::move(path)) {}

void PreferenceStore::Load() {
  values_.clear();
  dirty_ = false;
  if (path_.empty()) return;
  std::optional<std::string> text;
  try {
    text = files_.ReadFileIfExists(path_);
  } catch (const FileError& e) {
    Log::Error(std::string("Preferences could not be read: ") + e.what());
    // The file may be intact though it could not be read now, so it is not set aside.
    LoadBackup();
    return;
  }
  if (!text) {
    if (files_.Exists(BackupPath())) LoadBackup();
    return;
  }
  std::map<std::string, Value, std::less<>> parsed;
  if (Parse(*text, parsed)) {
    values_ = std::move(parsed);
    return;
  }
  // Moved away before the backup is loaded: that sets dirty_, and the next save writes to path_
  // and would replace the damaged file.
  SetAside();
  LoadBackup();
}

std::string PreferenceStore::BackupPath() const { return BackupPathOf(path_); }

void PreferenceStore::LoadBackup() {
  std::map<std::string, Value, std::less<>> parsed;
  try {
    const std::optional<std::string> text = files_.ReadFileIfExists(BackupPath());
    if (!text) return;
    if (!Parse(*text, parsed)) {
      Log::Error("The preference backup " + BackupPath() + " is damaged too; starting empty.");
      return;
    }
  } catch (const FileError& e) {
    Log::Error(std::string("The preference backup could not be read: ") + e.what());
    return;
  }
  values_ = std::move(parsed);
  // The file itself is rewritten from the backup at the next save.
  dirty_ = true;
  Log::Warning("Preferences read from the backup " + BackupPath());
}

// Takes the first free name, so earlier damaged files stay: prefs.json.damaged, then
// prefs.json.damaged.1. A failed rename is only logged, and Load still goes on to the backup.
void PreferenceStore::SetAside() {
  std::string aside = path_ + ".damaged";
  for (int n = 1; files_.Exists(aside); ++n) aside = path_ + ".damaged." + std::to_string(n);
  try {
    files_.Rename(path_, aside);
    files_.SyncDir(FileSystem::ParentOf(path_));
    Log::Error("Preference file " + path_ + " is damaged; kept as " + aside + ".");
  } catch (const FileError& e) {
    Log::Error("Preference file " + path_ + " is damaged and could not be set aside (" + e.what() +
               ").");
  }
}

bool PreferenceStore::Parse(const std::string& text,
                            std::map<std::string, Value, std::less<>>& out) const {
  boost::system::error_code ec;
  json::value root = json::parse(text, ec);
  if (ec || !root.is_object()) return false;
  const json::value* entries = root.as_object().if_contains("entries");
  if (!entries || !entries->is_object()) return false;
  // One entry of a wrong type or out of range costs that entry only.
  for (const auto& [key, entry] : entries->get_object()) {
    std::string name(key);
    std::optional<Value> value;
    // An entry is an object with one member named after the type, such as {"int":5}. An int of
    // 3000000000 fails the range check, so value stays empty and the entry is dropped.
    if (entry.is_object() && entry.get_object().size() == 1) {
      const auto& [type, v] = *entry.get_object().begin();
      float f;
      if (type == "int" && v.is_int64() && v.get_int64() >= INT32_MIN &&
          v.get_int64() <= INT32_MAX) {
        value = static_cast<int>(v.get_int64());
      } else if (type == "float" && ReadFloat(v, f)) {
        value = f;
      } else if (type == "text" && v.is_string()) {
        value = std::string(v.get_string());
      }
    }
    if (value) {
      out[name] = std::move(*value);
    } else {
      Log::Error("Preference entry \"" + name + "\" of " + path_ +
                 " has no value of its type; it is left out.");
    }
  }
  return true;
}

// The map's order makes equal contents give equal text. json::serialize quotes and escapes keys
// and texts, so a quote or line break in them stays valid JSON.
std::string PreferenceStore::Serialize() const {
  std::string out = "{\"version\":1,\"entries\":{";
  bool first = true;
  for (const auto& [key, value] : values_) {
    if (!first) out += ",";
    first = false;
    out += "\n  " + json::serialize(json::string(key)) + ":";
    if (auto* i = std::get_if<int>(&value)) {
      out += "{\"int\":" + std::to_string(*i) + "}";
    } else if (auto* f = std::get_if<float>(&value)) {
      out += "{\"float\":" + FloatText(*f) + "}";
    } else {
      out += "{\"text\":" + json::serialize(json::string(std::get<std::string>(value))) + "}";
    }
  }
  out += "\n}}\n";
  return out;
}

PreferenceStore::~PreferenceStore() {
  // A moved-from store has no writer. Otherwise wait, because the tasks hold a reference to
  // files_, which the store does not own.
  if (!writer_) return;
  for (const auto& write : writer_->writing) write.Wait();
}

// The wait comes before the lock is taken, since running tasks need that lock to finish, and
// before failed is read, since a write still running could set it.
bool PreferenceStore::Save() {
  // A save at once is on disk when it returns, so the writes still in flight finish first.
  for (const auto& write : writer_->writing) write.Wait();
  writer_->writing.clear();
  if (writer_->failed.exchange(false)) dirty_ = true;
  if (path_.empty()) dirty_ = false;
  if (!dirty_) return true;
  const std::string text = Serialize();
  try {
    std::lock_guard lock(writer_->lock);
    writer_->Write(files_, path_, text, ++writer_->lastMade);
    dirty_ = false;
  } catch (const FileError& e) {
    Log::Error(std::string("Preferences could not be saved: ") + e.what());
    return false;
  }
  return true;
}

void PreferenceStore::SaveOnWorker() {
  if (writer_->failed.exchange(false)) dirty_ = true;
  if (path_.empty()) dirty_ = false;
  if (!dirty_) return;
  // Lowered before the write ends, so a change made meanwhile raises it again and is not mistaken
  // for saved.
  dirty_ = false;
  std::erase_if(writer_->writing, [](const async::Task<void>& t) { return t.IsDone(); });
  // The captures are evaluated here on the main thread: the worker gets a finished text and never
  // reads values_. Holding the writer and not the store lets the store be moved while a write
  // runs.
  writer_->writing.push_back(async::RunOn(
      async::WorkerPool::Default(), [writer = writer_, &files = files_, path = path_,
                                     text = Serialize(), ticket = ++writer_->lastMade] {
        try {
          std::lock_guard lock(writer->lock);
          writer->Write(files, path, text, ticket);
        } catch (const FileError& e) {
          Log::Error(std::string("Preferences could not be saved: ") + e.what());
          writer->failed = true;
        }
      }));
}

bool PreferenceStore::Writing() const {
  return std::any_of(writer_->writing.begin(), writer_->writing.end(),
                     [](const async::Task<void>& t) { return !t.IsDone(); });
}

// The caller holds lock. If ticket 2 is written before ticket 1 gets the lock, 1 < 2 ends the
// later call without touching the file. lastWritten rises only after the file is written, so if
// ticket 2 fails, ticket 1 can still be written.
void PreferenceStore::Writer::Write(FileSystem& files, const std::string& path,
                                    const std::string& text, uint64_t ticket) {
  if (ticket < lastWritten) return;  // a later text is in the file
  files.WriteFileAtomically(path, text);
  lastWritten = ticket;
  // Written after the file itself, so the backup is always a whole file.
  try {
    files.WriteFileAtomically(BackupPathOf(path), text);
  } catch (const FileError& e) {
    Log::Warning(std::string("The preference backup could not be written: ") + e.what());
  }
}

// Replaces a value of whatever type the key had, and marks the store changed even when the value
// is equal.
void PreferenceStore::SetInt(std::string_view key, int value) {
  values_.insert_or_assign(std::string(key), value);
  dirty_ = true;
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
  values_.insert_or_assign(std::string(key), value);
  dirty_ = true;
}

void PreferenceStore::SetString(std::string_view key, std::string value) {
  values_.insert_or_assign(std::string(key), std::move(value));
  dirty_ = true;
}

// get_if gives null for another type and nothing is converted: after SetInt("volume", 3), GetFloat
// returns its fallback though HasKey is true.
int PreferenceStore::GetInt(std::string_view key, int fallback) const {
  auto it = values_.find(key);
  auto* v = it == values_.end() ? nullptr : std::get_if<int>(&it->second);
  return v ? *v : fallback;
}

float PreferenceStore::GetFloat(std::string_view key, float fallback) const {
  auto it = values_.find(key);
  auto* v = it == values_.end() ? nullptr : std::get_if<float>(&it->second);
  return v ? *v : fallback;
}

std::string PreferenceStore::GetString(std::string_view key, std::string fallback) const {
  auto it = values_.find(key);
  auto* v = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
  return v ? *v : fallback;
}

bool PreferenceStore::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

void PreferenceStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
}

void PreferenceStore::DeleteAll() {
  if (values_.empty()) return;
  values_.clear();
  dirty_ = true;
}

}  // namespace engine

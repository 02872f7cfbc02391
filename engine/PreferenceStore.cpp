#include "engine/PreferenceStore.h"

#include <algorithm>
#include <boost/json.hpp>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "async/WorkerPool.h"
#include "engine/FileSystem.h"
#include "engine/Log.h"

namespace engine {
namespace {

namespace json = boost::json;

std::string FloatText(float v) {
  if (std::isnan(v)) return "\"nan\"";
  if (std::isinf(v)) return v > 0 ? "\"inf\"" : "\"-inf\"";
  char buffer[32];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
  return std::string(buffer, end);
}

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
    Log::Error(std::string("Preferences could not be read, starting empty: ") + e.what());
    return;
  }
  if (!text) return;
  std::map<std::string, Value, std::less<>> parsed;
  if (Parse(*text, parsed)) {
    values_ = std::move(parsed);
    return;
  }
  SetAside();
}

void PreferenceStore::SetAside() {
  std::string aside = path_ + ".damaged";
  for (int n = 1; files_.Exists(aside); ++n) aside = path_ + ".damaged." + std::to_string(n);
  try {
    files_.Rename(path_, aside);
    files_.SyncDir(FileSystem::ParentOf(path_));
    Log::Error("Preference file " + path_ + " is damaged; kept as " + aside +
               ", starting with empty preferences.");
  } catch (const FileError& e) {
    Log::Error("Preference file " + path_ + " is damaged and could not be set aside (" + e.what() +
               "); starting with empty preferences.");
  }
}

bool PreferenceStore::Parse(const std::string& text,
                            std::map<std::string, Value, std::less<>>& out) const {
  boost::system::error_code ec;
  json::value root = json::parse(text, ec);
  if (ec || !root.is_object()) return false;
  const json::value* entries = root.as_object().if_contains("entries");
  if (!entries || !entries->is_object()) return false;
  for (const auto& [key, entry] : entries->get_object()) {
    if (!entry.is_object() || entry.get_object().size() != 1) return false;
    const auto& [type, v] = *entry.get_object().begin();
    std::string name(key);
    if (type == "int" && v.is_int64() && v.get_int64() >= INT32_MIN && v.get_int64() <= INT32_MAX) {
      out[name] = static_cast<int>(v.get_int64());
    } else if (type == "float") {
      float f;
      if (!ReadFloat(v, f)) return false;
      out[name] = f;
    } else if (type == "text" && v.is_string()) {
      out[name] = std::string(v.get_string());
    } else {
      return false;
    }
  }
  return true;
}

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
  if (!writer_) return;
  for (const auto& write : writer_->writing) write.Wait();
}

bool PreferenceStore::Save() {
  // A save at once is on disk when it returns, so the writes still in flight finish first.
  for (const auto& write : writer_->writing) write.Wait();
  writer_->writing.clear();
  if (writer_->failed.exchange(false)) dirty_ = true;
  if (path_.empty()) dirty_ = false;
  if (!dirty_) return true;
  try {
    std::lock_guard lock(writer_->lock);
    writer_->Write(files_, path_, Serialize(), ++writer_->lastMade);
    dirty_ = false;
    return true;
  } catch (const FileError& e) {
    Log::Error(std::string("Preferences could not be saved: ") + e.what());
    return false;
  }
}

void PreferenceStore::SaveOnWorker() {
  if (writer_->failed.exchange(false)) dirty_ = true;
  if (path_.empty()) dirty_ = false;
  if (!dirty_) return;
  dirty_ = false;
  std::erase_if(writer_->writing, [](const async::Task<void>& t) { return t.IsDone(); });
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

void PreferenceStore::Writer::Write(FileSystem& files, const std::string& path,
                                    const std::string& text, uint64_t ticket) {
  if (ticket < lastWritten) return;  // a later text is in the file
  files.WriteFileAtomically(path, text);
  lastWritten = ticket;
}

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

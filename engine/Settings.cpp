/*
 * Answers settings by name from four layers: flags, then environment variables, then the settings
 * file, then the defined default. All values are kept as text, and the typed getters parse them at
 * each call, logging a bad value and using the caller's fallback. Range limits come from the
 * definitions, so Define has to run before a read or Problems can apply them.
 */
#include "engine/Settings.h"

#include <boost/json.hpp>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/FileSystem.h"
#include "engine/Log.h"

namespace engine {
namespace json = boost::json;
namespace {

// A bound or fallback as a person writes it: 3600, 0.5.
std::string NumberText(double value) {
  char text[32];
  // Without a format, to_chars writes the shortest text that reads back as the same double, at
  // most 24 characters, and adds no terminator.
  auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  return ec == std::errc() ? std::string(text, end) : std::string("?");
}

}  // namespace

void Settings::Define(std::string name, std::string defaultValue, std::string help) {
  Define(Definition{std::move(name), std::move(defaultValue), std::move(help), std::nullopt});
}

void Settings::Define(std::string name, std::string defaultValue, Range range, std::string help) {
  Define(Definition{std::move(name), std::move(defaultValue), std::move(help), range});
}

void Settings::Define(Definition definition) {
  for (auto& d : definitions_) {
    if (d.name == definition.name) {
      // A repeated name replaces the earlier definition whole, its range included, and keeps its
      // place in the list.
      d = std::move(definition);
      return;
    }
  }
  definitions_.push_back(std::move(definition));
}

// The pointer is good until the next Define, which may overwrite the entry or move the list.
const Settings::Definition* Settings::FindDefinition(std::string_view name) const {
  for (auto& d : definitions_) {
    if (d.name == name) return &d;
  }
  return nullptr;
}

void Settings::LoadFile(FileSystem& files, const std::string& path) {
  std::optional<std::string> text;
  try {
    text = files.ReadFileIfExists(path);
  } catch (const FileError& e) {
    Log::Error(std::string("Settings file could not be read: ") + e.what());
    return;
  }
  // A missing file is no error and leaves the values loaded earlier in place.
  if (!text) return;
  boost::system::error_code ec;
  json::value root = json::parse(*text, ec);
  if (ec || !root.is_object()) {
    Log::Error("Settings file " + path + " is not a JSON object; it is ignored.");
    return;
  }
  // Values are gathered aside and put into file_ at the end, so one bad entry leaves the earlier
  // values whole. A good file replaces them all rather than merging.
  std::map<std::string, std::string, std::less<>> values;
  for (const auto& [key, v] : root.get_object()) {
    if (v.is_string()) {
      values[std::string(key)] = std::string(v.get_string());
    } else if (v.is_bool()) {
      values[std::string(key)] = v.get_bool() ? "true" : "false";
    } else if (v.is_int64() || v.is_uint64() || v.is_double()) {
      // Numbers go back to text, so that they pass through the same parsing as flags and
      // environment values.
      values[std::string(key)] = json::serialize(v);
    } else {
      Log::Error("Settings file " + path + ": the value of \"" + std::string(key) +
                 "\" is not a text, number or boolean; the file is ignored.");
      return;
    }
  }
  file_ = std::move(values);
}

void Settings::SetFlag(std::string name, std::string value) {
  flags_.insert_or_assign(std::move(name), std::move(value));
}

void Settings::SetEnvironmentPrefix(std::string prefix) { environmentPrefix_ = std::move(prefix); }

// The prefix is used as given and just the name is upper-cased: "APP_" and "port" give "APP_PORT".
// Without a prefix the result is empty and Find skips the environment.
std::string Settings::EnvironmentName(std::string_view name) const {
  if (environmentPrefix_.empty()) return "";
  std::string env = environmentPrefix_;
  for (char c : name) env += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return env;
}

std::optional<std::string> Settings::Find(std::string_view name) const {
  if (auto it = flags_.find(name); it != flags_.end()) return it->second;
  if (std::string env = EnvironmentName(name); !env.empty()) {
    // A variable that is set but empty still counts and hides the file and the default.
    if (const char* value = std::getenv(env.c_str())) return std::string(value);
  }
  if (auto it = file_.find(name); it != file_.end()) return it->second;
  if (const Definition* d = FindDefinition(name)) return d->defaultValue;
  return std::nullopt;
}

std::string Settings::Get(std::string_view name) const { return Find(name).value_or(""); }

std::string Settings::RangeText(const Definition& definition) {
  if (!definition.range) return "";
  return "a number from " + NumberText(definition.range->min) + " to " +
         NumberText(definition.range->max);
}

template <class T>
std::optional<std::string> Settings::Refusal(std::string_view name, const std::string& text,
                                             const char* kind, T& value) const {
  // from_chars stops at the first character it cannot use, so "3.5" read as a whole number yields
  // 3 with text left over. The end check below refuses it, and `value` may be written even then.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  const Definition* d = FindDefinition(name);
  // from_chars reads "inf" and "nan" as doubles, hence the finite test.
  const bool number = ec == std::errc() && end == text.data() + text.size() &&
                      std::isfinite(static_cast<double>(value));
  // Both bounds are allowed values: with a range of 1 to 5, 5 passes and 6 is refused. A name
  // without a definition or range needs only to be a number.
  const bool inRange = number && (!d || !d->range ||
                                  (static_cast<double>(value) >= d->range->min &&
                                   static_cast<double>(value) <= d->range->max));
  if (inRange) return std::nullopt;
  if (d && d->range) {
    return "Setting " + std::string(name) + " must be " + RangeText(*d) + ", not \"" + text + "\"";
  }
  return "Setting " + std::string(name) + " is not " + kind + ": \"" + text + "\"";
}

template <class T>
T Settings::GetNumber(std::string_view name, T fallback, const char* kind) const {
  auto text = Find(name);
  // Reached without a log when no layer knows the name; a defined setting has at least its
  // default.
  if (!text) return fallback;
  T v{};
  auto refusal = Refusal(name, *text, kind, v);
  if (!refusal) return v;
  Log::Error(*refusal + "; " + NumberText(static_cast<double>(fallback)) + " is used.");
  return fallback;
}

// Checks the values in force, defaults included, but only for settings with a range.
std::vector<std::string> Settings::Problems() const {
  std::vector<std::string> problems;
  for (const Definition& d : definitions_) {
    if (!d.range) continue;
    double v = 0;
    if (auto refusal = Refusal(d.name, Get(d.name), "a number", v)) {
      problems.push_back(std::move(*refusal));
    }
  }
  return problems;
}

long long Settings::GetInt(std::string_view name, long long fallback) const {
  return GetNumber(name, fallback, "a whole number");
}

double Settings::GetDouble(std::string_view name, double fallback) const {
  return GetNumber(name, fallback, "a number");
}

bool Settings::GetBool(std::string_view name, bool fallback) const {
  auto text = Find(name);
  if (!text) return fallback;
  // The match is exact, so "True" or "yes" is logged and gives the fallback.
  if (*text == "true" || *text == "1") return true;
  if (*text == "false" || *text == "0") return false;
  Log::Error("Setting " + std::string(name) + " is not true or false: \"" + *text + "\"");
  return fallback;
}

Settings& Settings::Global() {
  static Settings settings;
  return settings;
}

}  // namespace engine

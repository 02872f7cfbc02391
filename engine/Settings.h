// Settings are the program's named values (hosts, identifiers, secrets, application facts),
// resolved per name in this order: a command-line flag, the environment variable of the
// program's prefix + the name in upper case (only when the program sets a prefix), settings.json
// in the data directory, the built-in default. Subsystems Define their settings with a default
// and a line of help (listed by --help). Set the prefix, load the file and set the flags at
// start-up on the main thread; afterwards any thread may read.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FileSystem;

class Settings {
 public:
  struct Definition {
    std::string name;
    std::string defaultValue;
    std::string help;
  };

  // A later definition of the same name replaces the earlier one.
  void Define(std::string name, std::string defaultValue, std::string help);
  const std::vector<Definition>& Definitions() const { return definitions_; }

  // Reads a JSON object of names to texts, numbers or booleans. A missing file is no error; a
  // malformed one is logged and ignored.
  void LoadFile(FileSystem& files, const std::string& path);
  void SetFlag(std::string name, std::string value);

  // The resolved value, or none when no level has one.
  std::optional<std::string> Find(std::string_view name) const;
  std::string Get(std::string_view name) const;
  // A value that is not a number (or "true"/"false"/"1"/"0") is logged and gives `fallback`.
  long long GetInt(std::string_view name, long long fallback = 0) const;
  double GetDouble(std::string_view name, double fallback = 0) const;
  bool GetBool(std::string_view name, bool fallback = false) const;

  // The prefix of the environment variables, such as "APP_" (the setting "host" is then read
  // from APP_HOST); empty, as at first, for no environment level.
  void SetEnvironmentPrefix(std::string prefix);
  const std::string& EnvironmentPrefix() const { return environmentPrefix_; }
  // The prefix + `name` in upper case; empty when there is no prefix.
  std::string EnvironmentName(std::string_view name) const;

  // The program's settings.
  static Settings& Global();

 private:
  const Definition* FindDefinition(std::string_view name) const;
  template <class T>
  T GetNumber(std::string_view name, T fallback, const char* kind) const;

  std::string environmentPrefix_;
  std::vector<Definition> definitions_;
  std::map<std::string, std::string, std::less<>> file_;
  std::map<std::string, std::string, std::less<>> flags_;
};

}  // namespace engine

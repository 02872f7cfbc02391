// Settings are the program's named values (hosts, identifiers, secrets, application facts),
// resolved per name in this order: a command-line flag, the environment variable of the
// program's prefix + the name in upper case (only when the program sets a prefix), settings.json
// in the data directory, the built-in default. Subsystems Define their settings with a default
// and a line of help (listed by --help); a number setting states its range, and a value outside
// it (or not finite) is refused with an error. Set the prefix, load the file and set the flags
// at start-up on the main thread; afterwards any thread may read.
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
  // The closed range of a number setting.
  struct Range {
    double min;
    double max;
  };
  struct Definition {
    std::string name;
    std::string defaultValue;
    std::string help;
    std::optional<Range> range;
  };

  // A later definition of the same name replaces the earlier one.
  void Define(std::string name, std::string defaultValue, std::string help);
  // A number setting: only finite values from range.min to range.max are taken.
  void Define(std::string name, std::string defaultValue, Range range, std::string help);
  const std::vector<Definition>& Definitions() const { return definitions_; }

  // Reads a JSON object of names to texts, numbers or booleans. A missing file is no error; a
  // malformed one is logged and ignored.
  void LoadFile(FileSystem& files, const std::string& path);
  void SetFlag(std::string name, std::string value);

  // The resolved value, or none when no level has one.
  std::optional<std::string> Find(std::string_view name) const;
  std::string Get(std::string_view name) const;
  // A value that is not a number (or "true"/"false"/"1"/"0"), not finite or outside the
  // setting's range is logged and gives `fallback`.
  long long GetInt(std::string_view name, long long fallback = 0) const;
  double GetDouble(std::string_view name, double fallback = 0) const;
  bool GetBool(std::string_view name, bool fallback = false) const;

  // One line per number setting whose resolved value is not a finite number in its range.
  std::vector<std::string> Problems() const;
  // The range of `definition` as text, such as "a number from 0 to 3600"; empty without one.
  static std::string RangeText(const Definition& definition);

  // The prefix of the environment variables, such as "APP_" (the setting "host" is then read
  // from APP_HOST); empty, as at first, for no environment level.
  void SetEnvironmentPrefix(std::string prefix);
  const std::string& EnvironmentPrefix() const { return environmentPrefix_; }
  // The prefix + `name` in upper case; empty when there is no prefix.
  std::string EnvironmentName(std::string_view name) const;

  // The program's settings.
  static Settings& Global();

 private:
  void Define(Definition definition);
  const Definition* FindDefinition(std::string_view name) const;
  template <class T>
  T GetNumber(std::string_view name, T fallback, const char* kind) const;
  // Why `text` is no value of `name` (of kind `kind`); none when it is one, with the value.
  template <class T>
  std::optional<std::string> Refusal(std::string_view name, const std::string& text,
                                     const char* kind, T& value) const;

  std::string environmentPrefix_;
  std::vector<Definition> definitions_;
  std::map<std::string, std::string, std::less<>> file_;
  std::map<std::string, std::string, std::less<>> flags_;
};

// The range of a setting of seconds to wait: from none to an hour, so that every wait ends.
constexpr Settings::Range SecondsRange() { return {0, 3600}; }

}  // namespace engine

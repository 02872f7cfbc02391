// RemoteConfigSdk stands in for the remote-configuration SDK and its SDK family's dependency
// check: the server's values come from the JSON file named by the setting "remote_config_file"
// or from "remote_config_values", and the fetch's outcome, duration, time-out and the dependency
// status are settings. Activated values are kept in "remote_config.json" in the data directory
// from run to run. Any thread may call; tasks complete on the main thread a little later (through
// SdkHost), and the process-wide state is under a lock.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "async/Task.h"

namespace engine {
class Settings;
}

namespace platform::remoteconfig {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdating,
  UnavailableUpdaterequired,
  UnavailableOther,
};

enum class LogLevel { Verbose, Debug, Info, Warning, Error, Assert };
enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };
// How the stand-in's server answers a fetch.
enum class FetchOutcome { Success, Error, Throttled, Canceled };

// The error of a failed fetch.
class FetchError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ConfigInfo {
  LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
  FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
  std::chrono::system_clock::time_point fetchTime;
  std::chrono::system_clock::time_point throttledEndTime;
};

// One value as the server sends it: text.
class ConfigValue {
 public:
  explicit ConfigValue(std::string text = "") : text_(std::move(text)) {}
  const std::string& StringValue() const { return text_; }
  // The text as a decimal 64-bit integer (blanks around it allowed); std::invalid_argument for
  // any other text.
  int64_t LongValue() const;

 private:
  std::string text_;
};

class RemoteConfigSdk {
 public:
  struct Options {
    // A JSON object of keys to values (numbers, texts, booleans); the file wins when named.
    std::string values = "{}";
    std::string valuesFile;
    FetchOutcome fetchOutcome = FetchOutcome::Success;
    double fetchSeconds = 0.3;
    // A fetch that takes longer fails after this many seconds.
    double fetchTimeoutSeconds = 30;
    DependencyStatus dependencies = DependencyStatus::Available;
  };

  static void DefineSettings(engine::Settings& settings);
  static Options OptionsFromSettings();
  // Replaces the settings' options (none: back to the settings).
  static void SetOptions(std::optional<Options> options);
  // Forgets every value and the last fetch, and the replaced options; for tests.
  static void Reset();

  static void SetLogLevel(LogLevel level);
  static async::Task<DependencyStatus> CheckAndFixDependenciesAsync();

  static async::Task<void> SetDefaultsAsync(std::map<std::string, std::string> defaults);
  // Fails with FetchError (or ends canceled) as the options say; `cacheExpiration` 0 always asks
  // the server.
  static async::Task<void> FetchAsync(std::chrono::seconds cacheExpiration);
  // True when fetched values were made active.
  static async::Task<bool> ActivateAsync();
  static async::Task<bool> FetchAndActivateAsync();

  static ConfigInfo Info();
  // The active value, else the default, else an empty text.
  static ConfigValue GetValue(std::string_view key);

  static std::string_view Name(DependencyStatus status);
};

}  // namespace platform::remoteconfig

/*
 * Answers the remote-configuration calls from options and a small cache file instead of a server.
 * Values pass through stages: Fetch parses them into `fetched`, Activate moves them to `active`
 * and writes the cache, and GetValue looks in `active` before `defaults`. The calls that return a
 * task share one path, Answer, which goes to the main thread, waits, loads the cache and runs the
 * call's own step under the lock. GetValue and Info read memory alone, so values cached by an
 * earlier run show once a first task has been answered.
 */
#include "platform/remoteconfig/RemoteConfigSdk.h"

#include <array>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <charconv>
#include <mutex>

#include "async/Errors.h"
#include "async/MainThreadQueue.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "platform/SdkHost.h"

namespace platform::remoteconfig {
namespace {

using Values = std::map<std::string, std::string, std::less<>>;

// How long the SDK takes for the operations that do not go to the server.
constexpr double kLocalSeconds = 0.05;
// The expiration FetchAndActivateAsync uses, as the SDK's default.
constexpr std::chrono::hours kDefaultExpiration{12};
constexpr const char* kCacheFile = "remote_config.json";

// In the order of DependencyStatus: OptionsFromSettings casts an index in this list to the enum
// and Name casts back, so an entry added or moved in one must be added or moved in the other.
constexpr std::array<std::string_view, 8> kStatusNames = {"Available",
                                                          "UnavailableDisabled",
                                                          "UnavailableInvalid",
                                                          "UnavailableMissing",
                                                          "UnavailablePermission",
                                                          "UnavailableUpdating",
                                                          "UnavailableUpdaterequired",
                                                          "UnavailableOther"};
// In the order of FetchOutcome, which OptionsFromSettings gets by casting an index in this list;
// "Canceled" is 3 in both.
constexpr std::array<std::string_view, 4> kOutcomeNames = {"Success", "Error", "Throttled",
                                                           "Canceled"};

// `mutex` guards the other members. The value sets are kept apart so that a fetch changes nothing
// the game reads until it is activated.
struct State {
  std::mutex mutex;
  // Replaces the settings as a whole when present, not option by option.
  std::optional<RemoteConfigSdk::Options> options;
  LogLevel logLevel = LogLevel::Info;
  Values defaults;
  Values active;
  // None when nothing waits for activation. That differs from a fetched set without values, whose
  // activation empties `active`.
  std::optional<Values> fetched;
  ConfigInfo info;
  // The data directory whose cache `active` was read from; none before the first read.
  std::optional<std::string> cacheDir;
};

// Built on first use, so no caller depends on the order in which the program's statics are set up.
State& TheState() {
  static State state;
  return state;
}

// The position of `name` in `names`, to be cast to the matching enum. An unknown name is logged
// and gives 0, so the list's first entry is the fallback: "Available" or "Success".
template <size_t N>
size_t IndexOf(const std::array<std::string_view, N>& names, const std::string& name,
               const char* setting) {
  for (size_t i = 0; i < N; ++i) {
    if (names[i] == name) return i;
  }
  engine::Log::Error(std::string("Setting ") + setting + " is not a known value: \"" + name + "\"");
  return 0;
}

// Empty when there is no data directory, which LoadCache and SaveCache take to mean that there is
// no cache file.
std::string CachePath(const std::string& dir) { return dir.empty() ? "" : dir + "/" + kCacheFile; }

// A JSON object of values as the server's texts; throws std::runtime_error for another document.
Values ParseValues(std::string_view text) {
  boost::system::error_code error;
  boost::json::value document = boost::json::parse(text, error);
  if (error) throw std::runtime_error("not JSON: " + error.message());
  if (!document.is_object()) throw std::runtime_error("not a JSON object");
  Values values;
  for (const auto& [key, value] : document.as_object()) {
    std::string text;
    if (value.is_string()) {
      text = value.as_string().c_str();
    } else if (value.is_bool()) {
      text = value.as_bool() ? "true" : "false";
    } else if (value.is_double()) {
      // The longest shortest-form double, such as -2.2250738585072014e-308, has 24 characters, so
      // the buffer holds any value. 5.0 becomes "5", which LongValue accepts, where serialize
      // would write "5E0".
      char buffer[32];
      auto end = std::to_chars(buffer, buffer + sizeof buffer, value.as_double()).ptr;
      text.assign(buffer, end);
    } else if (!value.is_null()) {
      // Whole numbers become their digits; nested objects and arrays become JSON text.
      text = boost::json::serialize(value);
    }
    // A null leaves the text empty but keeps the key, so once active it hides a default of the
    // same name.
    values.emplace(std::string(key), std::move(text));
  }
  return values;
}

// Writes each value as a JSON string, so ParseValues reads the same text back: a fetched 5 is
// cached as "5".
std::string Serialize(const Values& values) {
  boost::json::object object;
  for (const auto& [key, value] : values) object[key] = value;
  return boost::json::serialize(object);
}

// Main thread, under the lock: the active values of the current data directory's cache.
void LoadCache(State& state) {
  const std::string dir = engine::Application::DataPath();
  // Nothing is read while the directory stays the same. When it changes, the old directory's
  // active values are dropped, while the defaults and a fetched set stay.
  if (state.cacheDir == dir) return;
  // Noted before the read, so a cache that cannot be read is reported once and not again by each
  // task.
  state.cacheDir = dir;
  state.active.clear();
  const std::string path = CachePath(dir);
  if (path.empty()) return;
  try {
    if (auto text = engine::Engine::Current().Files().ReadFileIfExists(path)) {
      state.active = ParseValues(*text);
    }
  } catch (const std::exception& e) {
    engine::Log::Error("The remote configuration cache " + path +
                       " cannot be read; it starts empty: " + e.what());
  }
}

// Writes to the directory that LoadCache noted just before the answer ran, so one directory's
// values do not land in another's cache. A failed write is logged, and the values stay active in
// memory.
void SaveCache(const State& state) {
  const std::string path = CachePath(state.cacheDir.value_or(""));
  if (path.empty()) return;
  try {
    engine::Engine::Current().Files().WriteFileAtomically(path, Serialize(state.active));
  } catch (const engine::FileError& e) {
    engine::Log::Error("The remote configuration cache " + path +
                       " cannot be written: " + e.what());
  }
}

RemoteConfigSdk::Options CurrentOptions(State& state) {
  return state.options.value_or(RemoteConfigSdk::OptionsFromSettings());
}

// Runs `answer` on the main thread, under the lock, `seconds` after the request reached it, and
// completes the task with what it returns.
template <class T, class F>
async::Task<T> Answer(F answer, std::function<double(const RemoteConfigSdk::Options&)> seconds) {
  // Copies of the promise share one task, so the copy held by the queued work completes the task
  // returned below.
  async::Promise<T> promise;
  async::MainThreadQueue::Instance().Post(
      [promise, answer = std::move(answer), seconds = std::move(seconds)]() mutable {
        State& state = TheState();
        double wait;
        {
          // The lock covers the reading of the options and is released before After, because the
          // delayed step locks the same non-recursive mutex. The options are read again when the
          // answer runs, so a change during the wait still counts for the outcome.
          std::lock_guard lock(state.mutex);
          wait = seconds(CurrentOptions(state));
        }
        SdkHost::After(wait, [promise, answer = std::move(answer)]() mutable {
          State& state = TheState();
          try {
            std::lock_guard lock(state.mutex);
            LoadCache(state);
            if constexpr (std::is_void_v<T>) {
              answer(state);
              promise.SetValue();
            } else {
              promise.SetValue(answer(state));
            }
          } catch (...) {
            // An exception from the answer, such as FetchError, becomes the task's error instead
            // of leaving the main thread's callback.
            promise.SetError(std::current_exception());
          }
        });
      });
  return promise.GetTask();
}

double Local(const RemoteConfigSdk::Options&) { return kLocalSeconds; }

// A fetch that is too slow ends at its time-out: with 45 seconds to answer and a time-out of 30 it
// waits 30, and Fetch then fails it. With both at 30 it is not timed out, since Fetch compares
// with `>`.
double FetchSeconds(const RemoteConfigSdk::Options& options) {
  return std::min(options.fetchSeconds, options.fetchTimeoutSeconds);
}

// The server's answer to a fetch, under the lock; throws for a failed one.
void Fetch(State& state, std::chrono::seconds cacheExpiration) {
  const auto now = std::chrono::system_clock::now();
  if (cacheExpiration.count() > 0 && state.info.lastFetchStatus == LastFetchStatus::Success &&
      now - state.info.fetchTime < cacheExpiration) {
    return;
  }
  const RemoteConfigSdk::Options options = CurrentOptions(state);
  // Records the failure for Info before it throws, so control does not pass a call to it.
  // `fetchTime`, `fetched` and `active` keep what they held.
  auto fail = [&](FetchFailureReason reason, const std::string& why) {
    state.info.lastFetchStatus = LastFetchStatus::Failure;
    state.info.lastFetchFailureReason = reason;
    throw FetchError(why);
  };
  if (options.fetchSeconds > options.fetchTimeoutSeconds) {
    fail(FetchFailureReason::Error, "The fetch timed out.");
  }
  switch (options.fetchOutcome) {
    case FetchOutcome::Canceled:
      // Recorded here and not through `fail`, because the task has to end with TaskCanceledError
      // instead of FetchError.
      state.info.lastFetchStatus = LastFetchStatus::Failure;
      state.info.lastFetchFailureReason = FetchFailureReason::Error;
      throw async::TaskCanceledError();
    case FetchOutcome::Error:
      fail(FetchFailureReason::Error, "The server answered with an error.");
      break;
    case FetchOutcome::Throttled:
      // An hour from now, for Info to report; the outcome of the next fetch still comes from the
      // options.
      state.info.throttledEndTime = now + std::chrono::hours(1);
      fail(FetchFailureReason::Throttled, "Fetches are throttled.");
      break;
    case FetchOutcome::Success:
      break;
  }
  std::string text = options.values;
  std::string source = "setting remote_config_values";
  if (!options.valuesFile.empty()) {
    source = options.valuesFile;
    // A relative name is taken from the data directory: "rc.json" with the directory "/data" gives
    // "/data/rc.json". Without a data directory the name is used as it stands.
    if (source.front() != '/' && state.cacheDir && !state.cacheDir->empty()) {
      source = *state.cacheDir + "/" + source;
    }
    try {
      text = engine::FileSystem::Real().ReadFile(source);
    } catch (const engine::FileError& e) {
      engine::Log::Error("The remote configuration file cannot be read: " + std::string(e.what()));
      fail(FetchFailureReason::Error, e.what());
    }
  }
  try {
    // ParseValues throws before the assignment, so a bad document leaves an earlier fetched set
    // waiting unchanged.
    state.fetched = ParseValues(text);
  } catch (const std::exception& e) {
    engine::Log::Error("The remote configuration in " + source + " is not used: " + e.what());
    fail(FetchFailureReason::Error, e.what());
  }
  state.info.lastFetchStatus = LastFetchStatus::Success;
  state.info.fetchTime = now;
  // The levels rise from Verbose to Assert, so Verbose, Debug and Info let this line through and
  // Warning and above keep it quiet.
  if (state.logLevel <= LogLevel::Info) {
    engine::Log::Info("Remote configuration: fetched " + std::to_string(state.fetched->size()) +
                      " values");
  }
}

// Replaces the active set as a whole: a key that the new set lacks falls back to its default.
// `fetched` is emptied, so a second call with no fetch between returns false and writes nothing.
bool Activate(State& state) {
  if (!state.fetched) return false;
  state.active = std::move(*state.fetched);
  state.fetched.reset();
  SaveCache(state);
  return true;
}

}  // namespace

int64_t ConfigValue::LongValue() const {
  const size_t first = text_.find_first_not_of(" \t\r\n");
  const size_t last = text_.find_last_not_of(" \t\r\n");
  std::string_view digits;
  if (first != std::string::npos) digits = std::string_view(text_).substr(first, last - first + 1);
  // from_chars does not accept a leading plus, so " +42 " is cut to "+42" and then to "42".
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  int64_t value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Characters left over, as in "4.5" or "12a", leave `end` short of the text's end;
  // 9223372036854775808 sets `error` as out of range; a text of blanks has no digits. These throw
  // rather than give part of a number.
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
    throw std::invalid_argument("\"" + text_ + "\" is not a 64-bit whole number");
  }
  return value;
}

// The two fetch times have their defaults here as texts and in Options as numbers; the latter
// serve as fallbacks when the settings are read, so change them together.
void RemoteConfigSdk::DefineSettings(engine::Settings& settings) {
  settings.Define("remote_config_file", "",
                  "the stand-in remote configuration's server values: a JSON file (relative to "
                  "the data directory); empty for remote_config_values");
  settings.Define("remote_config_values", "{}",
                  "the stand-in remote configuration's server values as a JSON object");
  settings.Define("remote_config_fetch", "Success",
                  "how the stand-in remote configuration's fetch ends: Success, Error, "
                  "Throttled or Canceled");
  settings.Define("remote_config_fetch_seconds", "0.3", engine::SecondsRange(),
                  "seconds the stand-in remote configuration's server takes to answer");
  settings.Define("remote_config_fetch_timeout_seconds", "30", engine::SecondsRange(),
                  "seconds after which a fetch of the stand-in remote configuration fails");
  settings.Define("remote_config_dependencies", "Available",
                  "the stand-in SDK family's dependency status: Available or one of the "
                  "Unavailable... names");
}

RemoteConfigSdk::Options RemoteConfigSdk::OptionsFromSettings() {
  const engine::Settings& s = engine::Settings::Global();
  Options options;
  options.values = s.Find("remote_config_values").value_or(options.values);
  options.valuesFile = s.Get("remote_config_file");
  if (auto outcome = s.Find("remote_config_fetch")) {
    options.fetchOutcome =
        static_cast<FetchOutcome>(IndexOf(kOutcomeNames, *outcome, "remote_config_fetch"));
  }
  options.fetchSeconds = s.GetDouble("remote_config_fetch_seconds", options.fetchSeconds);
  options.fetchTimeoutSeconds =
      s.GetDouble("remote_config_fetch_timeout_seconds", options.fetchTimeoutSeconds);
  if (auto status = s.Find("remote_config_dependencies")) {
    options.dependencies =
        static_cast<DependencyStatus>(IndexOf(kStatusNames, *status, "remote_config_dependencies"));
  }
  return options;
}

void RemoteConfigSdk::SetOptions(std::optional<Options> options) {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  state.options = std::move(options);
}

// Clears memory and leaves the cache file: with `cacheDir` empty, the next task reads that file
// again and its values become active.
void RemoteConfigSdk::Reset() {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  state.options.reset();
  state.logLevel = LogLevel::Info;
  state.defaults.clear();
  state.active.clear();
  state.fetched.reset();
  state.info = ConfigInfo();
  state.cacheDir.reset();
}

void RemoteConfigSdk::SetLogLevel(LogLevel level) {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  state.logLevel = level;
}

async::Task<DependencyStatus> RemoteConfigSdk::CheckAndFixDependenciesAsync() {
  return Answer<DependencyStatus>([](State& state) { return CurrentOptions(state).dependencies; },
                                  Local);
}

// The new defaults replace the old set and are not merged into it. They are copied into a map that
// GetValue can search with a string_view.
async::Task<void> RemoteConfigSdk::SetDefaultsAsync(std::map<std::string, std::string> defaults) {
  return Answer<void>(
      [defaults = std::move(defaults)](State& state) {
        state.defaults = Values(defaults.begin(), defaults.end());
      },
      Local);
}

async::Task<void> RemoteConfigSdk::FetchAsync(std::chrono::seconds cacheExpiration) {
  {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    state.info.lastFetchStatus = LastFetchStatus::Pending;
  }
  return Answer<void>([cacheExpiration](State& state) { Fetch(state, cacheExpiration); },
                      FetchSeconds);
}

async::Task<bool> RemoteConfigSdk::ActivateAsync() { return Answer<bool>(Activate, Local); }

async::Task<bool> RemoteConfigSdk::FetchAndActivateAsync() {
  // Both steps run in one answer under one lock, so no other call comes between them. A failed
  // fetch throws before Activate and leaves the active values and the cache file as they were.
  return Answer<bool>(
      [](State& state) {
        Fetch(state, kDefaultExpiration);
        return Activate(state);
      },
      FetchSeconds);
}

ConfigInfo RemoteConfigSdk::Info() {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  return state.info;
}

// The presence of the key decides, not its text, so an empty active value still wins over a
// default. The result owns its text and outlasts a later activation.
ConfigValue RemoteConfigSdk::GetValue(std::string_view key) {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  if (auto at = state.active.find(key); at != state.active.end()) return ConfigValue(at->second);
  if (auto at = state.defaults.find(key); at != state.defaults.end()) {
    return ConfigValue(at->second);
  }
  return ConfigValue();
}

// Needs one of the enum's own values, since the index is not checked.
std::string_view RemoteConfigSdk::Name(DependencyStatus status) {
  return kStatusNames[static_cast<size_t>(status)];
}

}  // namespace platform::remoteconfig

/*
 * Defines the settings with their defaults and help texts, and later reads the resolved values
 * back by the same names, so a name changed in Define must change in its reader too. Between the
 * two steps main applies the flags and loads settings.json, which is why Define comes first and
 * the readers last. The heap tuning stands apart and uses no setting.
 */
#include "app/ProgramSettings.h"

#include <malloc.h>
#include <sys/utsname.h>

#include <cstdlib>

#include "backend/sdk/game/BackendSettings.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "foundation/Crypto.h"
#include "platform/attribution/AttributionSdk.h"
#include "platform/social/SocialSdk.h"
#include "platform/store/StoreSdk.h"
#include "services/ServicesComponents.h"
#include "services/analytics/AdjustController.h"
#include "services/analytics/AdjustEventController.h"
#include "town/SettingsManager.h"

namespace app {
namespace {

// Joins the kernel's name and release, as in "Linux 6.1.0"; if uname fails, the name alone is
// given.
std::string OperatingSystemName() {
  struct utsname u;
  if (uname(&u) != 0) return "Linux";
  return std::string(u.sysname) + " " + u.release;
}

// The match is exact, including case. An unknown text is logged and then treated as the local
// network, so a misspelt setting does not stop the start.
engine::Reachability ReachabilityFrom(const std::string& text) {
  using engine::Reachability;
  if (text == "NotReachable") return Reachability::NotReachable;
  if (text == "ReachableViaCarrierDataNetwork") return Reachability::ReachableViaCarrierDataNetwork;
  if (text != "ReachableViaLocalAreaNetwork") {
    engine::Log::Error("Setting reachability is not a known value: \"" + text + "\"");
  }
  return Reachability::ReachableViaLocalAreaNetwork;
}

}  // namespace

// An empty variable counts as unset. With only HOME=/home/player the result is
// "/home/player/.local/share/vantora"; with neither variable it is "./.local/share/vantora",
// relative to the working directory.
std::string ProgramSettings::DefaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg) return std::string(xdg) + "/vantora";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.local/share/vantora";
}

void ProgramSettings::Define(engine::Settings& s) {
  s.SetEnvironmentPrefix(kEnvironmentPrefix);
  s.Define("data_dir", DefaultDataDir(), "the data directory (--data-dir)");
  s.Define("resources", engine::Resources::FindDefaultRoot(), "the resource root (--resources)");
  s.Define("seed", "", "seed of the random generator; empty for a fresh one each run (--seed)");
  s.Define("app_version", "1.0.0", "the application version the game reports");
  s.Define("app_identifier", "com.vadavazavov.vantora2", "the application identifier");
  s.Define("system_language", "English", "the system language the game reports");
  s.Define("reachability", "ReachableViaLocalAreaNetwork",
           "network reachability: NotReachable, ReachableViaCarrierDataNetwork or "
           "ReachableViaLocalAreaNetwork");
  s.Define("device_model", "PC", "the device model the game reports");
  s.Define("os_description", OperatingSystemName(), "the operating system the game reports");
  s.Define("save_pass_phrase", "",
           "the pass phrase of the enciphered saves and preference entries; empty for the "
           "built-in one, which reads the files of earlier runs");
  s.Define("quit_save_wait", "2",
           "seconds the end of a run waits at most for the saves under way to be written");
  s.Define("wall_clock", "",
           "headless only: the date and time to start at, as 2024-05-01T12:00:00+02:00; empty "
           "for now");
  // Each of these modules defines its own settings. They must all be in before main prints the
  // usage text or applies the flags, as both work from the definitions.
  game::ServicesComponents::DefineSettings(s);
  platform::store::StoreSdk::DefineSettings(s);
  game::AdjustEventController::DefineSettings(s);
  game::AdjustController::DefineSettings(s);
  platform::attribution::AttributionSdk::DefineSettings(s);
  platform::social::SocialSdk::DefineSettings(s);
  game::BackendSettings::Define(s);
  game::SettingsManager::DefineSettings(s);
}

void ProgramSettings::ApplyToFoundation(const engine::Settings& s) {
  std::string passPhrase = s.Get("save_pass_phrase");
  // The foundation's pass phrase is replaced only when the setting holds one; otherwise it is left
  // untouched.
  if (!passPhrase.empty()) Tarvo::TarvoLibs::Utils::Crypto::SetPassPhrase(std::move(passPhrase));
}

engine::EngineOptions ProgramSettings::EngineOptionsFrom(const engine::Settings& s,
                                                         bool virtualTime) {
  engine::EngineOptions options;
  options.dataDir = s.Get("data_dir");
  options.resourceRoot = s.Get("resources");
  options.virtualTime = virtualTime;
  // The data path reported to the game is the same folder the engine writes to, so --data-dir
  // moves both.
  options.facts.dataPath = options.dataDir;
  options.facts.version = s.Get("app_version");
  options.facts.identifier = s.Get("app_identifier");
  options.facts.systemLanguage = s.Get("system_language");
  options.facts.reachability = ReachabilityFrom(s.Get("reachability"));
  options.facts.deviceModel = s.Get("device_model");
  options.facts.operatingSystem = s.Get("os_description");
  return options;
}

// Works through glibc's mallopt, whose values hold for the whole process. The shifts count in MiB:
// 1 << 20 is 1 MiB of padding, 32 << 20 is 32 MiB.
void ProgramSettings::SetHeapGrowth() {
  // A worker's own heap otherwise grows a few pages at a time, each step taking the lock that every
  // thread's page faults and mappings wait on: at the launch, a dozen workers allocate at once.
  mallopt(M_TOP_PAD, 1 << 20);
  // Setting the pad ends the heap's own choice of which blocks are mapped apart and when freed
  // memory goes back; these are the most it comes to by itself, so that a large block made
  // and freed again and again is not mapped afresh each time.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  // 64 MiB is twice the mapping threshold, the ratio glibc keeps when it adjusts the two by
  // itself.
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
}

}  // namespace app

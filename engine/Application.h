// Application answers what the game asks of the platform: the persistent data directory, the
// version and identifier, the system language, network reachability, the device model and the
// operating system (all set at start-up from settings), and it opens URLs (recorded, and passed
// to the engine's URL opener when one is set) and quits (at the end of the frame).
// Main thread only; reads and writes the running engine.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class Reachability {
  NotReachable = 0,
  ReachableViaCarrierDataNetwork = 1,
  ReachableViaLocalAreaNetwork = 2,
};

struct ApplicationFacts {
  std::string dataPath;
  std::string version = "1.0.0";
  std::string identifier = "com.example.app";
  std::string systemLanguage = "English";
  Reachability reachability = Reachability::ReachableViaLocalAreaNetwork;
  std::string deviceModel = "PC";
  std::string operatingSystem = "Linux";
  // Called by OpenUrl besides the record; none in the headless driver.
  std::function<void(const std::string&)> urlOpener;
};

class Application {
 public:
  static const std::string& DataPath();
  static const std::string& Version();
  static const std::string& Identifier();
  static const std::string& SystemLanguage();
  static Reachability InternetReachability();
  static void SetInternetReachability(Reachability reachability);
  static const std::string& DeviceModel();
  static const std::string& OperatingSystem();

  static void OpenUrl(const std::string& url);
  static const std::vector<std::string>& OpenedUrls();

  // Ends the run at the end of this frame: the quit steps, a last save of the preferences, then
  // every object is destroyed.
  static void Quit();
  static bool IsQuitting();
};

}  // namespace engine

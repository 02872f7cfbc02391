// SocialSdk stands in for the social network's SDK: initialised once with the game's app id (the
// setting "social_app_id"; the setting "social_init_fails" makes it fail), it then takes app
// activations, recorded as lines {"event", "appId", "time"} of "social.jsonl" in the data
// directory. It never opens a window of its own, so it never calls the visibility callback that
// the game hands it.
//
// Main thread only. The initialisation's answer comes later, from the main-thread queue; the
// state is process-wide.
#pragma once

#include <boost/json/object.hpp>
#include <functional>
#include <optional>
#include <vector>

namespace engine {
class Settings;
}

namespace platform::social {

class SocialSdk {
 public:
  using InitCallback = std::function<void()>;
  // Called with true when the game is hidden behind the SDK's window, false when it shows again.
  using VisibilityCallback = std::function<void(bool isGameShown)>;

  static void DefineSettings(engine::Settings& settings);

  static bool IsInitialized();
  // Calls `onInitialized` once the attempt has ended, whether it succeeded or not.
  static void Init(InitCallback onInitialized, VisibilityCallback onVisibilityChanged);
  // Refused with a warning line before the SDK is initialised.
  static void ActivateApp();
  // The calls recorded in the current data directory, oldest first.
  static std::vector<boost::json::object> Events();

  // For tests: make initialisation fail or succeed whatever the settings say; Reset returns to
  // the settings and an uninitialised SDK.
  static void SetInitFails(bool fails);
  static void Reset();

 private:
  static inline bool initialized_ = false;
  static inline int generation_ = 0;
  static inline std::optional<bool> failOverride_;
};

}  // namespace platform::social

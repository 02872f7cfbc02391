// AttributionConfig is what the game hands the attribution SDK when it starts it: the app token
// of the game's attribution account, the environment, the SDK's log level and whether the game
// may silence it, sending in the background, preinstall tracking, and the callback the SDK calls
// on the main thread when it learns the installation's attribution or a changed one. A plain
// value; the SDK keeps its own copy.
#pragma once

#include <functional>
#include <string>

#include "platform/attribution/Attribution.h"

namespace platform::attribution {

enum class AttributionEnvironment { Sandbox, Production };
enum class AttributionLogLevel { Verbose, Debug, Info, Warn, Error, Assert, Suppress };

struct AttributionConfig {
  std::string appToken;
  AttributionEnvironment environment = AttributionEnvironment::Sandbox;
  bool allowSuppressLogLevel = false;
  AttributionLogLevel logLevel = AttributionLogLevel::Info;
  bool sendInBackground = false;
  bool preinstallTracking = false;
  std::function<void(const Attribution&)> attributionChanged;
};

}  // namespace platform::attribution

// BackendSettings are the game's settings of the backend: the game identifier that the SDK sends
// as "X-GAME-ID", the hosts of the six services, of the identity server (with its realm and
// client), of the notification service and of the social-login page. Defined with their
// defaults at start-up; ApplyHosts hands the resolved host values to the SDK's host table before
// the SDK makes its first client. Main thread, at start-up.
#pragma once

#include <string>

namespace engine {
class Settings;
}

namespace game {

class BackendSettings {
 public:
  static constexpr const char* kGameIdSetting = "backend_game_id";
  static constexpr const char* kDefaultGameId = "4c7e2b9a-1d3f-4e8a-b6c5-9f0a7d2e3b14";

  static void Define(engine::Settings& settings);
  // Copies every host setting that has a value into the SDK's host table.
  static void ApplyHosts();
  static std::string GameId();
};

}  // namespace game

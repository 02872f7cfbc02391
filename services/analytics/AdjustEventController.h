// AdjustEventController sends the attribution events of the star milestones, each at most once
// per installation (the preference "AdjustSent_" + token marks a sent one). The five event
// tokens are settings of the game's attribution account. Main thread only; the sends run as
// routines on the routine host.
#pragma once

#include <string>

namespace engine {
class Settings;
}

namespace game {

class AdjustEventController {
 public:
  static void DefineSettings(engine::Settings& settings);

  static std::string EARN_8_STAR();
  static std::string EARN_10_STAR();
  static std::string EARN_15_STAR();
  static std::string EARN_20_STAR();
  static std::string EARN_25_STAR();

  // Sends the event unless it was sent before on this installation; returns at once.
  static void SendAdjustEvent(const std::string& adjustEventToken);
};

}  // namespace game

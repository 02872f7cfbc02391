// TarvoGdprUtilities answers whether the player is in a region that gets the game's own
// do-not-sell panel (California or Virginia in the US). The answer is asked once of the
// IP-geolocation service, whose address and time-out are settings, with a blocking request on the
// calling thread, then kept in the preference "com.tarvo.isCustomGdprRegion" and in memory; a
// failed request counts as not custom for the run and is asked again at the next. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Settings;
}

namespace VadavAzavov::TarvoLibs::GDPR {

class TarvoGdprUtilities {
 public:
  static constexpr const char* IsCustomGdprRegionKey = "com.tarvo.isCustomGdprRegion";

  // The IP-geolocation service's answer; other members are ignored.
  struct IPInfo {
    std::string country;  // two letters
    std::string region;   // its English name
  };

  static void DefineSettings(engine::Settings& settings);

  static bool IsCustomGdprRegion();

  // Asks the IP-geolocation service; throws for a failed or timed-out request or an answer that
  // is not a JSON object (an empty answer, and members that are missing or not texts, read as
  // empty).
  static IPInfo AskIpGeolocation();
  // Forgets the answer kept in memory, as a new process starts; for tests.
  static void ResetProcessState();

 private:
  static void SetCustomGdprRegion();

  static inline std::optional<bool> _isCustomGdprRegion;
};

}  // namespace VadavAzavov::TarvoLibs::GDPR

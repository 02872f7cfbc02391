// IpGeolocation stands in for the IP-geolocation web service: a blocking GET of the service's
// address answers, without any network, the JSON text of the setting "geolocation_answer" (the
// player's country and region) after "geolocation_delay", or fails as "geolocation_error" says;
// with "geolocation_never_answers" it waits out the caller's time-out (tests may replace all with
// SetOptions). It counts its requests. Any thread; the wait holds no lock.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

namespace engine {
class Settings;
}

namespace platform::geolocation {

// A request that got no answer.
class RequestError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class IpGeolocation {
 public:
  struct Options {
    std::string answer = R"({"ip": "203.0.113.7", "country": "US", "region": "Texas"})";
    // Non-empty: every request fails with this message.
    std::string error;
    // Seconds before the answer comes; an answer later than the caller's time-out never comes.
    double delay = 0;
    bool neverAnswers = false;
  };

  static void DefineSettings(engine::Settings& settings);
  static Options OptionsFromSettings();
  static void SetOptions(std::optional<Options> options);
  // Back to the settings, and no request made.
  static void Reset();

  // The answer's text; throws RequestError when the request fails, `url` is empty or no answer
  // comes within `timeoutSeconds` (waited out in real time).
  static std::string Get(const std::string& url, double timeoutSeconds);
  static int Requests();
};

}  // namespace platform::geolocation

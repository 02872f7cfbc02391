/*
 * Answers the region question from the nearest source that has it: the value in memory, then the
 * stored preference, then one request to the service. SetCustomGdprRegion fills the value in
 * memory both when the request succeeds and when it throws a std::exception, and
 * IsCustomGdprRegion relies on that when it dereferences the optional at its end.
 */
#include "services/consent/TarvoGdprUtilities.h"

#include <boost/json/parse.hpp>
#include <stdexcept>

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Settings.h"
#include "platform/geolocation/IpGeolocation.h"

namespace VadavAzavov::TarvoLibs::GDPR {
namespace {

constexpr double kDefaultTimeout = 5;

std::string Member(const boost::json::object& object, std::string_view name) {
  const boost::json::value* value = object.if_contains(name);
  return value && value->is_string() ? std::string(value->as_string()) : "";
}

}  // namespace

void TarvoGdprUtilities::DefineSettings(engine::Settings& settings) {
  settings.Define("ip_geolocation_url", "https://geolocation.invalid/",
                  "the IP-geolocation service's address");
  settings.Define("ip_geolocation_timeout", "5",
                  "seconds the region request waits for the IP-geolocation service's answer");
}

TarvoGdprUtilities::IPInfo TarvoGdprUtilities::AskIpGeolocation() {
  const engine::Settings& settings = engine::Settings::Global();
  double timeout = settings.GetDouble("ip_geolocation_timeout", kDefaultTimeout);
  // Written as a negation so that NaN, which fails every comparison, is replaced as well as zero
  // and negative values.
  if (!(timeout > 0)) {
    engine::Log::Error("Setting ip_geolocation_timeout is not a positive number of seconds");
    timeout = kDefaultTimeout;
  }
  const std::string text =
      platform::geolocation::IpGeolocation::Get(settings.Get("ip_geolocation_url"), timeout);
  // An empty answer names no country, as an empty object does.
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) return {};
  // With an error code, malformed text does not throw here, so it and valid JSON of another kind,
  // such as an array, end in the same exception with the text in it.
  boost::system::error_code error;
  boost::json::value answer = boost::json::parse(text, error);
  if (error || !answer.is_object()) {
    throw std::runtime_error("The IP-geolocation answer is not a JSON object: " + text);
  }
  return {Member(answer.as_object(), "country"), Member(answer.as_object(), "region")};
}

void TarvoGdprUtilities::ResetProcessState() { _isCustomGdprRegion.reset(); }

bool TarvoGdprUtilities::IsCustomGdprRegion() {
  if (_isCustomGdprRegion) return *_isCustomGdprRegion;
  const int stored = engine::Prefs::GetInt(IsCustomGdprRegionKey, -1);
  // -1 stands for "never stored". Of the stored values only 1 means custom.
  if (stored != -1) {
    _isCustomGdprRegion = stored == 1;
  } else {
    SetCustomGdprRegion();
  }
  return *_isCustomGdprRegion;
}

void TarvoGdprUtilities::SetCustomGdprRegion() {
  try {
    const IPInfo info = AskIpGeolocation();
    // Both names must match exactly: "US" with "California" is custom, "US" with "CA" is not.
    const bool custom =
        info.country == "US" && (info.region == "California" || info.region == "Virginia");
    _isCustomGdprRegion = custom;
    engine::Prefs::SetInt(IsCustomGdprRegionKey, custom ? 1 : 0);
    engine::Prefs::Save();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Exception : ") + e.what());
    // Only memory is written: with the preference still absent, the next process finds -1 and asks
    // again.
    _isCustomGdprRegion = false;
  }
}

}  // namespace VadavAzavov::TarvoLibs::GDPR

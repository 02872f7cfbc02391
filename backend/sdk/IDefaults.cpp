/*
 * Derives the SDK's service addresses, a line limit and its JSON settings, asking ServiceHosts for
 * the configurable values at each call and storing none. The notification address is split into
 * scheme and remainder, both cut from the same origin.
 */
#include "backend/sdk/IDefaults.h"

#include <charconv>
#include <stdexcept>

#include "backend/runtime/ServiceHosts.h"

namespace Tarvo::TarvoApiClient {
namespace {

std::string NotificationOrigin() {
  return backend::runtime::ServiceHosts::Origin(IDefaults::kTournamentNotificationHostSetting,
                                                IDefaults::kTournamentNotificationDefaultHost);
}

}  // namespace

std::string IDefaults::TournamentNotificationApiUrl() {
  std::string origin = NotificationOrigin();
  return origin.substr(origin.find("://") + 3) + "/" + TournamentNotificationApiVersion;
}

std::string IDefaults::TournamentNotificationScheme() {
  std::string origin = NotificationOrigin();
  return origin.substr(0, origin.find("://"));
}

std::size_t IDefaults::NotificationMaxLineBytes() {
  return static_cast<std::size_t>(
      PositiveSetting(kNotificationMaxLineSetting, kNotificationMaxLineDefault));
}

long long IDefaults::PositiveSetting(const char* setting, const char* defaultValue) {
  const std::string text = backend::runtime::ServiceHosts::Text(setting, defaultValue);
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text has to be digits: "12x" stops early, while "", "0", "-5" and a number too large
  // for long long also throw.
  if (error != std::errc() || end != text.data() + text.size() || value <= 0)
    throw std::invalid_argument(std::string(setting) + " must be a whole number above 0, not \"" +
                                text + "\"");
  return value;
}

std::string IDefaults::SocialLoginUrl() {
  // The placeholders in braces are returned unfilled.
  return backend::runtime::ServiceHosts::Origin(kSocialLoginHostSetting, kSocialLoginDefaultHost) +
         "/v1.0.28/users/social-login/{userId}?schema={schema}&kc_idp_hint={idp}";
}

json::Settings IDefaults::JsonSerializerOptions() {
  return {.naming = json::NamingPolicy::kCamelCase, .formatting = json::Formatting::kIndented};
}

}  // namespace Tarvo::TarvoApiClient

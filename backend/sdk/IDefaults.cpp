#include "backend/sdk/IDefaults.h"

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

std::string IDefaults::SocialLoginUrl() {
  return backend::runtime::ServiceHosts::Origin(kSocialLoginHostSetting, kSocialLoginDefaultHost) +
         "/v1.0.28/users/social-login/{userId}?schema={schema}&kc_idp_hint={idp}";
}

json::Settings IDefaults::JsonSerializerOptions() {
  return {.naming = json::NamingPolicy::kCamelCase, .formatting = json::Formatting::kIndented};
}

}  // namespace Tarvo::TarvoApiClient

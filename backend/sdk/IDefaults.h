// The SDK's addresses outside the six service packages: the tournament notification service and
// the social-login page, and the size limit of a notification line. Their hosts are settings
// (origins, https when no scheme is given) read at every call; the version paths are fixed. Static
// only: any thread may call.
#pragma once

#include <cstddef>
#include <string>

#include "json/Settings.h"

namespace Tarvo::TarvoApiClient {

struct IDefaults {
  static constexpr const char* TournamentNotificationApiVersion = "v1.0.11";

  static constexpr const char* kTournamentNotificationHostSetting =
      "backend_tournament_notification_host";
  static constexpr const char* kTournamentNotificationDefaultHost =
      "tournament-notification.backend.vantora.invalid";
  static constexpr const char* kSocialLoginHostSetting = "backend_social_login_host";
  static constexpr const char* kSocialLoginDefaultHost = "social-login.backend.vantora.invalid";
  // The longest notification line kept; the rest of a longer one is dropped.
  static constexpr const char* kNotificationMaxLineSetting = "backend_notification_max_line_bytes";
  static constexpr const char* kNotificationMaxLineDefault = "1048576";

  // The notification service without its scheme: host, "/" and the version.
  static std::string TournamentNotificationApiUrl();
  // "https", or the scheme that the notification host setting names.
  static std::string TournamentNotificationScheme();
  // The social-login origin followed by
  // "/v1.0.28/users/social-login/{userId}?schema={schema}&kc_idp_hint={idp}".
  static std::string SocialLoginUrl();
  // The line cap of the notification stream, from its setting.
  static std::size_t NotificationMaxLineBytes();
  // A setting that must be a whole number above 0; std::invalid_argument naming it otherwise.
  static long long PositiveSetting(const char* setting, const char* defaultValue);
  // camelCase names, indented output; names match in any case when reading.
  static json::Settings JsonSerializerOptions();
};

}  // namespace Tarvo::TarvoApiClient

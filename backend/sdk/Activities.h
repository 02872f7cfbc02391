// The names of the activity records that the SDK's authentication sends to the activity service.
// Constants only: any thread may read them.
#pragma once

namespace Tarvo::TarvoApiClient {

struct Activities {
  // A stored token was valid (or was refreshed).
  static constexpr const char* Launch = "DIRECT_LAUNCH";
  // The anonymous login succeeded.
  static constexpr const char* LoginAndLaunch = "LOGIN_AND_LAUNCH";
  static constexpr const char* UserCreateError = "USER_CREATE_ERROR";
  static constexpr const char* SuccessfulUserCreation = "SUCCESSFUL_USER_CREATION";
  static constexpr const char* SuccessfulKeycloakAuthentication =
      "SUCCESSFUL_KEYCLOAK_AUTHENTICATION";
  static constexpr const char* MaxRetriesError = "MAX_RETRIES_ERROR";
  static constexpr const char* AnonymousLoginError = "ANONYMOUS_LOGIN_ERROR";
};

}  // namespace Tarvo::TarvoApiClient

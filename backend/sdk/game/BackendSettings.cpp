/*
 * Runs both the definition of the backend settings and their later copy into the SDK's host table
 * from one array, so a row added to kHosts takes part in both. Define writes to the settings
 * object it is given, while ApplyHosts and GameId read the global one, so definitions made on
 * another object do not reach them. The game identifier stands outside the array: it is defined on
 * its own, is not copied to the host table and is handed out by GameId.
 */
#include "backend/sdk/game/BackendSettings.h"

#include "backend/runtime/ServiceHosts.h"
#include "backend/runtime/packages/ActivityPackage.h"
#include "backend/runtime/packages/ConfigPackage.h"
#include "backend/runtime/packages/CrossPromotionPackage.h"
#include "backend/runtime/packages/LevelPackage.h"
#include "backend/runtime/packages/TournamentPackage.h"
#include "backend/runtime/packages/UserPackage.h"
#include "backend/sdk/IDefaults.h"
#include "backend/sdk/Keycloak.h"
#include "engine/Settings.h"

namespace game {
namespace {

using Tarvo::TarvoApiClient::IDefaults;
using Tarvo::TarvoApiClient::Keycloak;

// One row of the array. The name serves twice, as the setting's name and as the key in the host
// table, and the value is text even where it stands for a number, such as the timeout.
struct HostSetting {
  const char* name;
  const char* defaultValue;
  const char* help;
};

// Not every row is a host: the realm, the client, the timeout and the line limit travel to the
// host table by the same loop, each under its own setting name.
constexpr HostSetting kHosts[] = {
    {Tarvo::BUserApi::Client::Package::kHostSetting, Tarvo::BUserApi::Client::Package::kDefaultHost,
     "host of the backend's user service"},
    {Tarvo::BActivityApi::Client::Package::kHostSetting,
     Tarvo::BActivityApi::Client::Package::kDefaultHost, "host of the backend's activity service"},
    {Tarvo::BConfigApi::Client::Package::kHostSetting,
     Tarvo::BConfigApi::Client::Package::kDefaultHost,
     "host of the backend's game-configuration service"},
    {Tarvo::BConfigApi::Client::Package::kDevServerSetting,
     Tarvo::BConfigApi::Client::Package::kDevServerDefault,
     "the game-configuration service's development server"},
    {Tarvo::BCrossPromotionApi::Client::Package::kHostSetting,
     Tarvo::BCrossPromotionApi::Client::Package::kDefaultHost,
     "host of the backend's cross-promotion service"},
    {Tarvo::BLevelApi::Client::Package::kHostSetting,
     Tarvo::BLevelApi::Client::Package::kDefaultHost, "host of the backend's level service"},
    {Tarvo::BTournamentApi::Client::Package::kHostSetting,
     Tarvo::BTournamentApi::Client::Package::kDefaultHost,
     "host of the backend's tournament service"},
    {Keycloak::kHostSetting, Keycloak::kDefaultHost, "host of the backend's identity server"},
    {Keycloak::kRealmSetting, Keycloak::kDefaultRealm, "the identity server's realm"},
    {Keycloak::kClientIdSetting, Keycloak::kDefaultClientId,
     "the game's client at the identity server"},
    {Keycloak::kTimeoutSetting, Keycloak::kDefaultTimeoutMs,
     "milliseconds a request to the identity server may take"},
    {IDefaults::kTournamentNotificationHostSetting, IDefaults::kTournamentNotificationDefaultHost,
     "host of the backend's tournament notification service"},
    {IDefaults::kSocialLoginHostSetting, IDefaults::kSocialLoginDefaultHost,
     "host of the backend's social-login page"},
    {IDefaults::kNotificationMaxLineSetting, IDefaults::kNotificationMaxLineDefault,
     "longest line of the tournament notification stream kept, in bytes"},
};

}  // namespace

void BackendSettings::Define(engine::Settings& settings) {
  settings.Define(kGameIdSetting, kDefaultGameId, "the game's identifier at the backend (a GUID)");
  for (const HostSetting& host : kHosts) {
    settings.Define(host.name, host.defaultValue, host.help);
  }
}

void BackendSettings::ApplyHosts() {
  const engine::Settings& settings = engine::Settings::Global();
  for (const HostSetting& host : kHosts) {
    // A setting without a value is skipped, which leaves the host table's entry for that name
    // untouched.
    if (auto value = settings.Find(host.name)) {
      backend::runtime::ServiceHosts::Set(host.name, *value);
    }
  }
}

std::string BackendSettings::GameId() {
  // The default steps in when the setting is not found; a value that is present but empty is
  // returned as it is.
  return engine::Settings::Global().Find(kGameIdSetting).value_or(kDefaultGameId);
}

}  // namespace game

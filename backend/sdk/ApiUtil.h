// The static entry point of the backend SDK. `Init` takes the game identifier, the data directory
// of the token and user files and the game's logger, and installs the process-wide JSON defaults
// (camelCase names, null members left out). The factories then hand out a new endpoint of a
// service package per call, over a new configuration carrying the stored access token (read from
// the token file now) and the game identifier as the "X-GAME-ID" key prefix; the caller owns it.
// `LogActivity` and `SaveActivity` start an activity record and never wait for it.
//
// Threads: `Init` runs on the main thread before anything else; the factories and the activity
// records may then be called from any thread. `TokenProvider` is replaced only before that.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "backend/sdk/ILogger.h"
#include "backend/sdk/Idp.h"
#include "backend/sdk/WebSocketClient.h"

namespace backend::runtime {
class StringMap;
}
namespace Tarvo::BUserApi::Api {
class UserRestControllerApi;
class ProfileRestControllerApi;
class WalletRestControllerApi;
}  // namespace Tarvo::BUserApi::Api
namespace Tarvo::BLevelApi::Api {
class ProgressLogRestControllerApi;
}
namespace Tarvo::BCrossPromotionApi::Api {
class CrossPromotionRestControllerV2Api;
}
namespace Tarvo::BTournamentApi::Api {
class TournamentRestControllerApi;
}
namespace Tarvo::BActivityApi::Api {
class ActivityRestControllerApi;
}
namespace Tarvo::BConfigApi::Api {
class GameConfigRestControllerApi;
}

namespace Tarvo::TarvoApiClient {

class Authentication;
class SseEventListener;

class ApiUtil {
 public:
  static constexpr const char* GameIdKey = "X-GAME-ID";

  // The current access token; by default the stored one, read from the token file at each call.
  static std::function<std::string()> TokenProvider;

  // Argument errors for an empty game identifier or data directory (nothing changed then); the
  // data directory's own errors after the logger (kept when none is given), the JSON defaults and
  // the game identifier are set.
  static void Init(const std::optional<std::string>& gameId,
                   const std::optional<std::string>& dataDirectory,
                   std::shared_ptr<ILogger> logger);

  static TarvoApiClient::Authentication& Authentication();

  static std::shared_ptr<BUserApi::Api::UserRestControllerApi> UserApi();
  static std::shared_ptr<BUserApi::Api::ProfileRestControllerApi> ProfileApi();
  static std::shared_ptr<BUserApi::Api::WalletRestControllerApi> WalletApi();
  static std::shared_ptr<BLevelApi::Api::ProgressLogRestControllerApi> ProgressLogApi();
  static std::shared_ptr<BCrossPromotionApi::Api::CrossPromotionRestControllerV2Api>
  CrossPromotionApi();
  static std::shared_ptr<BTournamentApi::Api::TournamentRestControllerApi> TournamentApi();
  static std::shared_ptr<BActivityApi::Api::ActivityRestControllerApi> ActivityApi();
  // Without the access token.
  static std::shared_ptr<BConfigApi::Api::GameConfigRestControllerApi> GameConfigApi();

  // Start the activity service's create (for the user of the access token) or save (for a
  // device) and return; a failure before the request is under way is logged, later ones are lost.
  static void LogActivity(const std::string& name, const std::string& data);
  static void SaveActivity(const std::string& deviceId, const std::string& name,
                           const std::string& data);

  // The social-login page for the user and schema, with the provider hint when `idp` is given;
  // the values are inserted unescaped.
  static std::string GetSocialLoginUrl(const std::string& userId, const std::string& schema,
                                       const Idp* idp);
  // "wss://" (or "ws://" for an http notification host) + the notification service + "/ws?token="
  // + the stored access token + "&gameId=" + the game identifier, unescaped.
  static std::string TournamentApiWebSocketUrl();
  // A new websocket client on TournamentApiWebSocketUrl(), without sub-protocols, not connected.
  static std::shared_ptr<TarvoApiClient::WebSocketClient> WebSocketClient();
  // A new notification listener on the notification service's "/listen/" address for the stored
  // user's device, with the token of now.
  static std::shared_ptr<SseEventListener> EventListener();

 private:
  static std::shared_ptr<ILogger> Logger();
  static std::string GameId();
  static std::shared_ptr<backend::runtime::StringMap> GetApiKeyPrefix();
  template <class Endpoint>
  static std::shared_ptr<Endpoint> MakeClient(bool withAccessToken);
};

}  // namespace Tarvo::TarvoApiClient

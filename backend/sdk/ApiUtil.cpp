/*
 * Builds the SDK's service endpoints, activity records and notification addresses from two
 * sources: the logger and game identifier that Init puts into one mutex-guarded State, and the
 * session that Authentication keeps on disk. The endpoint factories go through MakeClient, which
 * fills a fresh configuration and wraps the endpoint around it. The default TokenProvider reads
 * the token file, so a factory that asks for a token throws while the data directory is unset.
 * Tokens and game identifier are taken when an object or address is built; a later login or Init
 * does not alter an existing configuration through this code.
 */
#include "backend/sdk/ApiUtil.h"

#include <mutex>

#include "backend/runtime/Errors.h"
#include "backend/runtime/StringMap.h"
#include "backend/runtime/UrlEncoding.h"
#include "backend/sdk/Authentication.h"
#include "backend/sdk/ConsoleLogger.h"
#include "backend/sdk/IDefaults.h"
#include "backend/sdk/SseEventListener.h"
#include "backend/services/activity/ActivityRestControllerApi.h"
#include "backend/services/config/GameConfigRestControllerApi.h"
#include "backend/services/crosspromotion/CrossPromotionRestControllerV2Api.h"
#include "backend/services/level/ProgressLogRestControllerApi.h"
#include "backend/services/tournament/TournamentRestControllerApi.h"
#include "backend/services/user/ProfileRestControllerApi.h"
#include "backend/services/user/UserRestControllerApi.h"
#include "backend/services/user/WalletRestControllerApi.h"
#include "json/Defaults.h"

namespace Tarvo::TarvoApiClient {
namespace {

struct State {
  std::mutex mutex;
  std::shared_ptr<ILogger> logger = std::make_shared<ConsoleLogger>();
  std::string gameId;
};

// A function-local static is built on first use, under the language's own lock, so it is ready
// even for a caller that runs during static initialization.
State& Shared() {
  static State state;
  return state;
}

// The search resumes behind the inserted text, so a replacement that contains the pattern is not
// replaced again: "a" to "aa" turns "ba" into "baa" and stops. The pattern must not be empty, as
// an empty one is found at every position and the loop would not end.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

using backend::runtime::UrlEncoding;

// A value as one path segment: escaped, and never "." or "..", which would climb the path.
std::string PathSegment(std::string_view value) {
  std::string escaped = UrlEncoding::EscapeDataString(value);
  if (escaped == ".") return "%2E";
  if (escaped == "..") return "%2E%2E";
  return escaped;
}

}  // namespace

// The lambda defers Authentication::Instance() to the call, so static initialization of this
// member does not create the session object.
std::function<std::string()> ApiUtil::TokenProvider = [] {
  return Authentication::Instance().AccessToken();
};

void ApiUtil::Init(const std::optional<std::string>& gameId,
                   const std::optional<std::string>& dataDirectory,
                   std::shared_ptr<ILogger> logger) {
  // Both arguments are checked before any state changes, so a rejected call leaves the earlier
  // logger and game identifier in place.
  if (!gameId || gameId->empty())
    throw backend::runtime::ArgumentError("gameId cannot be null or empty", "gameId");
  if (!dataDirectory || dataDirectory->empty())
    throw backend::runtime::ArgumentError("dataDirectory cannot be null or empty", "dataDirectory");
  std::shared_ptr<ILogger> sdkLogger;
  {
    State& state = Shared();
    std::lock_guard lock(state.mutex);
    if (logger) state.logger = std::move(logger);
    json::Defaults::Install(
        {.naming = json::NamingPolicy::kCamelCase, .nulls = json::NullHandling::kIgnore});
    state.gameId = *gameId;
    // Copied from the state, not from the argument, so that a call without a logger passes on the
    // one kept from before. The lock ends here, before Authentication takes its own.
    sdkLogger = state.logger;
  }
  // The member function Authentication hides the class of the same name, hence the qualified type.
  // Before "::" the language ignores functions, so Authentication::Instance() still finds the
  // class.
  TarvoApiClient::Authentication& authentication = Authentication::Instance();
  authentication.SetLogger(std::move(sdkLogger));
  authentication.SetDataDirectory(dataDirectory);
}

TarvoApiClient::Authentication& ApiUtil::Authentication() {
  return TarvoApiClient::Authentication::Instance();
}

// Returns a shared pointer copied under the lock, so the logger stays alive for the caller even if
// Init replaces it meanwhile.
std::shared_ptr<ILogger> ApiUtil::Logger() {
  State& state = Shared();
  std::lock_guard lock(state.mutex);
  return state.logger;
}

std::string ApiUtil::GameId() {
  State& state = Shared();
  std::lock_guard lock(state.mutex);
  return state.gameId;
}

std::shared_ptr<backend::runtime::StringMap> ApiUtil::GetApiKeyPrefix() {
  return std::make_shared<backend::runtime::StringMap>(
      std::initializer_list<backend::runtime::StringMap::Entry>{{GameIdKey, GameId()}});
}

// Defined here because only this file instantiates it, with the endpoint types complete through
// the includes. With no stored token the configuration gets an empty string, not an error. The
// configuration is filled before it is handed over as pointer to const.
template <class Endpoint>
std::shared_ptr<Endpoint> ApiUtil::MakeClient(bool withAccessToken) {
  auto configuration = std::make_shared<typename Endpoint::PackageConfiguration>();
  if (withAccessToken) configuration->SetAccessToken(TokenProvider());
  configuration->SetApiKeyPrefix(GetApiKeyPrefix());
  return std::make_shared<Endpoint>(
      std::shared_ptr<const typename Endpoint::PackageConfiguration>(std::move(configuration)));
}

std::shared_ptr<BUserApi::Api::UserRestControllerApi> ApiUtil::UserApi() {
  return MakeClient<BUserApi::Api::UserRestControllerApi>(true);
}

std::shared_ptr<BUserApi::Api::ProfileRestControllerApi> ApiUtil::ProfileApi() {
  return MakeClient<BUserApi::Api::ProfileRestControllerApi>(true);
}

std::shared_ptr<BUserApi::Api::WalletRestControllerApi> ApiUtil::WalletApi() {
  return MakeClient<BUserApi::Api::WalletRestControllerApi>(true);
}

std::shared_ptr<BLevelApi::Api::ProgressLogRestControllerApi> ApiUtil::ProgressLogApi() {
  return MakeClient<BLevelApi::Api::ProgressLogRestControllerApi>(true);
}

std::shared_ptr<BCrossPromotionApi::Api::CrossPromotionRestControllerV2Api>
ApiUtil::CrossPromotionApi() {
  return MakeClient<BCrossPromotionApi::Api::CrossPromotionRestControllerV2Api>(true);
}

std::shared_ptr<BTournamentApi::Api::TournamentRestControllerApi> ApiUtil::TournamentApi() {
  return MakeClient<BTournamentApi::Api::TournamentRestControllerApi>(true);
}

std::shared_ptr<BActivityApi::Api::ActivityRestControllerApi> ApiUtil::ActivityApi() {
  return MakeClient<BActivityApi::Api::ActivityRestControllerApi>(true);
}

// TokenProvider is not called for this endpoint, so it can be made before a data directory is set.
std::shared_ptr<BConfigApi::Api::GameConfigRestControllerApi> ApiUtil::GameConfigApi() {
  return MakeClient<BConfigApi::Api::GameConfigRestControllerApi>(false);
}

// The endpoint is made inside the try block because reading the token file can throw too. The
// record uses the token stored at this moment, so callers that have just logged in must save the
// tokens first.
void ApiUtil::LogActivity(const std::string& name, const std::string& data) {
  try {
    auto api = ActivityApi();
    auto dropped = api->CreateAsync(name, data);
  } catch (const std::exception& e) {
    Logger()->LogError("Exception occured while logging " + name + " activity/event: " + e.what());
  }
}

void ApiUtil::SaveActivity(const std::string& deviceId, const std::string& name,
                           const std::string& data) {
  try {
    auto api = ActivityApi();
    auto dropped = api->SaveAsync(deviceId, name, data);
  } catch (const std::exception& e) {
    Logger()->LogError("Exception occured while logging " + name + " activity/event of " +
                       deviceId + ": " + e.what());
  }
}

std::string ApiUtil::GetSocialLoginUrl(const std::string& userId, const std::string& schema,
                                       const Idp* idp) {
  std::string url = IDefaults::SocialLoginUrl();
  // Each value escaped, so that none can add path segments or query keys.
  ReplaceAll(url, "{userId}", PathSegment(userId));
  ReplaceAll(url, "{schema}", UrlEncoding::EscapeDataString(schema));
  // Without a provider the whole "&kc_idp_hint={idp}" piece goes, so no empty hint remains. The
  // match is literal: the address template must contain exactly this text.
  if (idp != nullptr) {
    ReplaceAll(url, "{idp}", UrlEncoding::EscapeDataString(idp->Name));
  } else {
    ReplaceAll(url, "&kc_idp_hint={idp}", "");
  }
  return url;
}

std::string ApiUtil::TournamentApiWebSocketUrl() {
  // Only the exact text "http" selects "ws"; any other scheme gives "wss". Token and game
  // identifier are escaped below, so that a "&" or "+" in them cannot change the query.
  const std::string scheme = IDefaults::TournamentNotificationScheme() == "http" ? "ws" : "wss";
  return scheme + "://" + IDefaults::TournamentNotificationApiUrl() +
         "/ws?token=" + UrlEncoding::EscapeDataString(Authentication().AccessToken()) +
         "&gameId=" + UrlEncoding::EscapeDataString(GameId());
}

std::shared_ptr<TarvoApiClient::WebSocketClient> ApiUtil::WebSocketClient() {
  return std::make_shared<TarvoApiClient::WebSocketClient>(TournamentApiWebSocketUrl());
}

std::shared_ptr<SseEventListener> ApiUtil::EventListener() {
  // Trailing slashes are dropped so that "host/" gives "host/listen/..." and not
  // "host//listen/...".
  std::string service = IDefaults::TournamentNotificationApiUrl();
  while (!service.empty() && service.back() == '/') service.pop_back();
  // User() returns a placeholder when no user is stored, so before a login the address carries
  // "user-device-id".
  const std::string deviceId = Authentication().User().DeviceId.value_or("");
  return std::make_shared<SseEventListener>(IDefaults::TournamentNotificationScheme() + "://" +
                                                service + "/listen/" + PathSegment(deviceId),
                                            TokenProvider, nullptr);
}

}  // namespace Tarvo::TarvoApiClient

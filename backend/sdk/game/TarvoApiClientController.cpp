/*
 * Brings the backend SDK up at launch and reports completed levels to it. Awake prepares hosts,
 * clock and game identifier and then initialises the SDK; Start begins authentication if that
 * succeeded. Authentication is a chain: the device identifier from the preferences or by repeated
 * asking, the advertising identifier by callback, then an action queued on the ThreadDispatcher
 * that authenticates with retries. A level report takes its network details from the preferences
 * or an attribution lookup before it is submitted. The coroutines take their CallerContext before
 * their first await and await through it.
 */
#include "backend/sdk/game/TarvoApiClientController.h"

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "backend/runtime/Guid.h"
#include "backend/sdk/ApiUtil.h"
#include "backend/sdk/Authentication.h"
#include "backend/sdk/CallerContext.h"
#include "backend/sdk/game/BackendSettings.h"
#include "backend/sdk/game/BackgroundTasks.h"
#include "backend/sdk/game/ExceptionText.h"
#include "backend/sdk/game/TarvoLogger.h"
#include "backend/services/level/ProgressLogRestControllerApi.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "foundation/ThreadDispatcher.h"
#include "platform/attribution/AttributionSdk.h"
#include "services/analytics/AdjustController.h"

namespace game {
namespace {

using Tarvo::TarvoApiClient::ApiUtil;
using Tarvo::TarvoApiClient::Authentication;
using Tarvo::TarvoApiClient::CallerContext;
using Infos = std::array<std::string, 3>;

// 12 asks for the device identifier in all.
constexpr int kAdIdRetries = 11;
// Waited before each retry, so a device that never gives an identifier delays authentication by 11
// x 2 s = 22 s, plus the time of the asks themselves.
constexpr std::chrono::milliseconds kAdIdRetryWait{2000};
constexpr int kAuthenticationAttempts = 5;
constexpr int kFirstBackOffMs = 1000;

// The order is network, campaign, tracker name; GetNetworkInfos and SendLevelCompleteEventAsync
// index by it.
const Infos kUnknownInfos{"TarvoUnknownNetwork", "TarvoUnknownCampaign", "TarvoUnknownTrackerName"};
// Separate names keep a lookup that threw apart from one that found no attribution.
const Infos kErrorInfos{"TarvoErrorNetwork", "TarvoErrorCampaign", "TarvoErrorTrackerName"};

}  // namespace

// Runs first, then second; if first throws, second is not run. With one side empty the other is
// returned unwrapped, and with both empty the result is empty too.
TarvoApiClientController::Callback TarvoApiClientController::Combine(Callback first,
                                                                     Callback second) {
  if (!first) return second;
  if (!second) return first;
  return [first = std::move(first), second = std::move(second)] {
    first();
    second();
  };
}

std::string TarvoApiClientController::GameId() { return BackendSettings::GameId(); }

void TarvoApiClientController::Awake() {
  Owner().MarkSurvivesSceneChange();
  BackendSettings::ApplyHosts();
  Authentication::Instance().SetClock(engine::Engine::Current().TaskClock());
  const std::string gameId = GameId();
  // The server refuses every request under a malformed identifier: say so once, here.
  const size_t first = gameId.find_first_not_of(' ');
  const size_t last = gameId.find_last_not_of(' ');
  // An empty or all-space identifier ends the test here, before substr could be given npos as its
  // start.
  if (first == std::string::npos ||
      !backend::runtime::Guid::TryParse(std::string_view(gameId).substr(first, last - first + 1)))
    throw std::invalid_argument(std::string("The setting ") + BackendSettings::kGameIdSetting +
                                " is not a GUID: \"" + gameId + "\"");
  ApiUtil::Init(gameId, engine::Application::DataPath(), std::make_shared<TarvoLogger>());
  // Set last, so that any throw above leaves it false and Start does nothing.
  initialised_ = true;
}

void TarvoApiClientController::Start() {
  // Awake refused the settings and said why: there is no backend to reach in this launch.
  if (!initialised_) return;
  BackgroundTasks::Forget(AuthenticateAsync(), "TarvoApiClientController.AuthenticateAsync");
}

// The engine's task clock ends with the engine; later waits of the SDK follow the real one.
void TarvoApiClientController::OnDestroy() {
  Authentication::Instance().SetClock(async::Clock::Real());
}

async::Task<void> TarvoApiClientController::AuthenticateAsync() {
  const CallerContext context = CallerContext::Current();
  auto prepare = PrepareAdjustAdIdAsync();
  std::string deviceId = co_await context.Await(prepare);
  // The lambdas hold their own copies of the identifiers, since they may run after this coroutine
  // has ended. The device identifier may still be empty here, and the chain goes on with it.
  platform::attribution::AttributionSdk::GetGoogleAdId([deviceId](const std::string& vendorId) {
    Tarvo::TarvoLibs::Utils::ThreadDispatcher::AddAction([deviceId, vendorId] {
      // Handed to Forget again because the operation that Start handed over may have ended by now
      // and no longer counts as pending.
      BackgroundTasks::Forget(EnsureAuthenticationAsync(deviceId, vendorId),
                              "TarvoApiClientController.EnsureAuthenticationAsync");
    });
  });
}

async::Task<void> TarvoApiClientController::EnsureAuthenticationAsync(std::string deviceId,
                                                                      std::string vendorId) {
  const CallerContext context = CallerContext::Current();
  // Takes the callback as it stands now, and the local copy is what gets moved; a callback
  // combined in later is not part of this call.
  Callback authenticated = TarvoApiAuthenticated;
  Authentication& authentication = Authentication::Instance();
  auto ensure = authentication.EnsureAuthenticatedWithRetry(
      std::move(deviceId), std::move(vendorId), kAuthenticationAttempts, kFirstBackOffMs,
      std::move(authenticated), nullptr);
  co_await context.Await(ensure);
  engine::Log::Info(std::string("Authenticated : ") +
                    (authentication.Authenticated() ? "True" : "False"));
}

async::Task<std::string> TarvoApiClientController::PrepareAdjustAdIdAsync() {
  const CallerContext context = CallerContext::Current();
  std::string cached = engine::Prefs::GetString(AdjustPpKeyAdId, "");
  if (!cached.empty()) co_return cached;
  async::Clock& clock = engine::Engine::Current().TaskClock();
  auto first = AdjustController::GetAdIdAsync();
  std::string adId = co_await context.Await(first);
  // The first ask is made above without a wait; the loop stops at the first identifier that is not
  // empty.
  for (int retries = 0; adId.empty() && retries < kAdIdRetries; ++retries) {
    auto wait = clock.Delay(kAdIdRetryWait);
    co_await context.Await(wait);
    auto again = AdjustController::GetAdIdAsync();
    adId = co_await context.Await(again);
  }
  // An empty result is not stored, so the next launch asks again.
  if (!adId.empty()) engine::Prefs::SetString(AdjustPpKeyAdId, adId);
  co_return adId;
}

async::Task<Infos> TarvoApiClientController::GetNetworkInfos() {
  const CallerContext context = CallerContext::Current();
  try {
    // The network key alone decides whether the stored details are used; a missing campaign or
    // tracker name then falls back to its unknown name.
    if (engine::Prefs::HasKey(AdjustPpKeyNetwork)) {
      co_return Infos{engine::Prefs::GetString(AdjustPpKeyNetwork, kUnknownInfos[0]),
                      engine::Prefs::GetString(AdjustPpKeyCampaign, kUnknownInfos[1]),
                      engine::Prefs::GetString(AdjustPpKeyTrackerName, kUnknownInfos[2])};
    }
    auto lookup = AdjustController::GetAttributionAsync();
    std::optional<platform::attribution::Attribution> record = co_await context.Await(lookup);
    // Nothing is stored in this case, so a later call looks the attribution up again.
    if (!record) co_return kUnknownInfos;
    Infos infos{AdjustController::CleanNetworkName(record->network), record->campaign,
                record->trackerName};
    // The network name is stored already cleaned, which is why the branch above returns it
    // unchanged. Once stored, later calls make no lookup.
    engine::Prefs::SetString(AdjustPpKeyNetwork, infos[0]);
    engine::Prefs::SetString(AdjustPpKeyCampaign, infos[1]);
    engine::Prefs::SetString(AdjustPpKeyTrackerName, infos[2]);
    co_return infos;
  } catch (const std::exception& e) {
    // The failure ends here and the error names are returned, so a level report still goes out
    // without attribution.
    engine::Log::Error("GetNetworkInfos exception : " + ExceptionText::Full(e));
  }
  co_return kErrorInfos;
}

// Logs a standard exception instead of passing it on, so a failed report does not reach the caller
// as an error.
async::Task<void> TarvoApiClientController::SendLevelCompleteEventAsync(std::int32_t levelNo,
                                                                        std::int32_t levelType) {
  using Tarvo::BLevelApi::Model::ProgressLog;
  const CallerContext context = CallerContext::Current();
  try {
    auto lookup = GetNetworkInfos();
    Infos infos = co_await context.Await(lookup);
    // The level type is cast as it comes, so the caller must pass the numeric value of a
    // LevelTypeEnum member.
    const ProgressLog progress(levelNo, static_cast<ProgressLog::LevelTypeEnum>(levelType),
                               ProgressLog::PlatformEnum::ANDROID, infos[0], infos[1], infos[2],
                               false);
    auto api = ApiUtil::ProgressLogApi();
    auto submit = api->SubmitProgressWithHttpInfoAsync(progress);
    co_await context.Await(submit);
  } catch (const std::exception& e) {
    engine::Log::Error("TarvoLevelApi exception : " + ExceptionText::Full(e));
  }
}

}  // namespace game

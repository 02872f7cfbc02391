/*
 * Reports launches, installs and award claims to the promotion service, and fills image widgets
 * with promoted games' icons. The four service operations share one path: capture the caller's
 * context, obtain a client from ApiUtil, start the request, then await it through that context so
 * the rest resumes there. Icons go from UpdateGameIcon, which vets the name, to the UpdateIcon
 * routine, which reads or fills the folder made in Awake; Awake therefore has to run before the
 * first icon request.
 */
#include "backend/sdk/game/TarvoCrossPromoController.h"

#include <optional>

#include "backend/sdk/ApiUtil.h"
#include "backend/sdk/Authentication.h"
#include "backend/sdk/CallerContext.h"
#include "backend/sdk/game/BackgroundTasks.h"
#include "backend/sdk/game/ExceptionText.h"
#include "backend/sdk/game/TarvoApiClientController.h"
#include "backend/sdk/game/WebDownload.h"
#include "backend/services/crosspromotion/CrossPromotionRestControllerV2Api.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "engine/ui/Image.h"

namespace game {
namespace {

using Tarvo::TarvoApiClient::ApiUtil;
using Tarvo::TarvoApiClient::CallerContext;
using CrossPromotionApiException = Tarvo::BCrossPromotionApi::Client::ApiException;

// The icon's sprite covers the whole picture, its pivot at the lower left.
constexpr engine::Vec2 kIconPivot{0, 0};

// A name that stays inside the cache folder.
bool IsPlainFileName(const std::string& name) {
  // The explicit length 2 keeps the zero byte in the search set; built from the bare literal, the
  // string would end after the slash. "a/b" and ".." fail, "a..b" passes.
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

}  // namespace

void TarvoCrossPromoController::Awake() {
  SingletonBehaviour::Awake();
  cacheDirectory = engine::Application::DataPath() + "/" + kIconCacheFolder;
  engine::Engine::Current().Files().CreateDirs(cacheDirectory);
  Owner().MarkSurvivesSceneChange();
}

// The engine starts a duplicate before it removes its component; only the registered one acts.
void TarvoCrossPromoController::Start() {
  if (instance() != this) return;
  // A failed report is dropped unseen. An expired token would only earn a refusal, so the report
  // then waits for the refresh, as it waits for the first login.
  if (!Tarvo::TarvoApiClient::Authentication::Instance().IsTokenExpired()) {
    BackgroundTasks::Forget(LaunchGame());
    return;
  }
  // Combine keeps the handlers already registered, which a plain assignment would drop. The lambda
  // captures nothing and LaunchGame is static, so the handler does not depend on this component
  // still existing.
  TarvoApiClientController::TarvoApiAuthenticated =
      TarvoApiClientController::Combine(TarvoApiClientController::TarvoApiAuthenticated,
                                        [] { BackgroundTasks::Forget(LaunchGame()); });
}

async::Task<void> TarvoCrossPromoController::LaunchGame() {
  const CallerContext context = CallerContext::Current();
  auto api = ApiUtil::CrossPromotionApi();
  try {
    auto launch = api->LaunchAsync();
    co_await context.Await(launch);
  } catch (const CrossPromotionApiException& e) {
    // An answer without content still gives a complete line, such as " STATUS : 503 - ".
    engine::Log::Error(" STATUS : " + std::to_string(e.ErrorCode()) + " - " +
                       e.ErrorContent().value_or(""));
    engine::Log::Error(std::string("Exception: ") + e.what());
    engine::Log::Error("Exception: " + ExceptionText::TypeName(e));
    // Rethrows the same exception, so the task fails; without this the report would count as
    // delivered. Exceptions of other types bypass this handler and fail the task without these log
    // lines.
    throw;
  }
}

async::Task<std::vector<TarvoCrossPromoController::CrossPromotionInfo>>
TarvoCrossPromoController::GetCrossPromoAsync() {
  const CallerContext context = CallerContext::Current();
  auto api = ApiUtil::CrossPromotionApi();
  auto list = api->ListCrossPromotionInfosAsync();
  std::vector<CrossPromotionInfo> offered = co_await context.Await(list);
  std::vector<CrossPromotionInfo> kept;
  for (CrossPromotionInfo& info : offered) {
    // Both conditions must hold: an English entry for another platform is skipped.
    if (info.Language != CrossPromotionInfo::LanguageEnum::EN ||
        info.Platform != CrossPromotionInfo::PlatformEnum::ANDROID) {
      continue;
    }
    engine::Log::Info("CROSS PROMO " + info.DisplayName.value_or("") + " " +
                      info.TrackerUrl.value_or(""));
    // The move comes after the log line because it may empty the entry's texts.
    kept.push_back(std::move(info));
  }
  co_return kept;
}

async::Task<bool> TarvoCrossPromoController::InstallGameAsync(backend::runtime::Guid gameId) {
  clickedDownload = true;
  const CallerContext context = CallerContext::Current();
  auto api = ApiUtil::CrossPromotionApi();
  auto create = api->CreateWithHttpInfoAsync(gameId);
  // The WithHttpInfo form is used because the result depends on the status code.
  auto response = co_await context.Await(create);
  // Another success code, such as 204, gives false; an exception from the await fails the task
  // instead.
  co_return response.StatusCode() == 200;
}

async::Task<bool> TarvoCrossPromoController::AwardAsync(backend::runtime::Guid gameId) {
  const CallerContext context = CallerContext::Current();
  auto api = ApiUtil::CrossPromotionApi();
  auto award = api->AwardWithHttpInfoAsync(gameId);
  auto response = co_await context.Await(award);
  co_return response.StatusCode() == 200;
}

void TarvoCrossPromoController::UpdateGameIcon(engine::Image* image, const std::string& gameName,
                                               const std::string& url) {
  // The name becomes the last part of the cache path, so it is tested before the routine can touch
  // a file or the network.
  if (!IsPlainFileName(gameName)) {
    engine::Log::Error("The icon of \"" + gameName + "\" is not cached: not a file name.");
    return;
  }
  StartRoutine(UpdateIcon(engine::Ref<engine::Image>(image), gameName, url));
}

// The parameters are held by value because the routine outlives the call that started it.
engine::Routine TarvoCrossPromoController::UpdateIcon(engine::Ref<engine::Image> image,
                                                      std::string gameName, std::string url) {
  const std::string path = cacheDirectory + "/" + gameName;
  engine::FileSystem& files = engine::Engine::Current().Files();
  // The game name alone is the cache key: when its file exists, `url` is not consulted.
  if (std::optional<std::string> cached = files.ReadFileIfExists(path)) {
    if (image) image->SetSprite(engine::Sprite::FromPicture(path, *cached, kIconPivot));
    co_return;
  }
  // Lives in the routine's frame, so destroying a suspended routine also cancels its exchange.
  WebDownload download(url);
  auto done = download.Done();
  WebDownload::Result result = co_await done;
  // Leaving here writes no file, so the next request for this icon downloads again.
  if (!result.error.empty()) {
    engine::Log::Error("Error downloading image: " + result.error);
    co_return;
  }
  // The image is tested only now because it may have gone during the download; the picture is
  // cached either way.
  if (image) image->SetSprite(engine::Sprite::FromPicture(path, result.bytes, kIconPivot));
  files.WriteFileAtomically(path, result.bytes);
}

}  // namespace game

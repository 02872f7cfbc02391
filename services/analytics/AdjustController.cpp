/*
 * Carries the install's attribution from the attribution SDK to the analytics SDK. Start
 * configures the attribution SDK, and both its change callback and a direct query lead to Report,
 * which drops unusable records and waits for the remote configuration if need be. SendReport then
 * logs the events and sets the preference that stops further reports. The reporting path is static
 * and keeps its state in the preferences, so it does not depend on a controller object. The two
 * awaitable queries are separate from it and report nothing.
 */
#include "services/analytics/AdjustController.h"

#include <charconv>

#include "async/MainThreadQueue.h"
#include "engine/Prefs.h"
#include "engine/SceneObject.h"
#include "engine/Settings.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "platform/attribution/AttributionSdk.h"
#include "services/remoteconfig/FirebaseRemoteConfigController.h"

namespace game {
namespace {

using platform::analytics::AnalyticsSdk;
using platform::attribution::Attribution;
using platform::attribution::AttributionSdk;

constexpr const char* kAppTokenSetting = "attribution_app_token";
constexpr const char* kAppTokenDefault = "vantoraapp02";

// The part must not be empty, or the loop would never end. The search goes on from the place of
// the erasure, so a match formed by joining the text on both sides of it can remain: removing
// "Installs" from "InstInstallsalls" leaves "Installs".
std::string RemoveAll(std::string text, const std::string& part) {
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) {
    text.erase(at, part.size());
  }
  return text;
}

// The shortest text that reads back as the same number; empty for none.
std::string CostText(const std::optional<double>& amount) {
  if (!amount) return "";
  // The shortest form of a double takes at most 24 characters, as in "-1.7976931348623157e+308",
  // so 32 are enough. An amount of zero gives "0", which keeps it apart from no amount.
  char text[32];
  auto [end, error] = std::to_chars(text, text + sizeof text, *amount);
  return error == std::errc() ? std::string(text, end) : "";
}

}  // namespace

void AdjustController::DefineSettings(engine::Settings& settings) {
  settings.Define(kAppTokenSetting, kAppTokenDefault,
                  "the app token of the game's attribution account (12 characters)");
}

// "Some Network Installs" first becomes "Some Network " and then "SomeNetwork". Blanks go second,
// so "In stalls" ends up as "Installs" and stays.
std::string AdjustController::CleanNetworkName(const std::string& network) {
  return RemoveAll(RemoveAll(network, "Installs"), " ");
}

// Turns a query that answers through a callback into a task. The callback holds its own copy of
// the promise, because the answer may come after this function has returned. T occurs only in the
// result and the callback, so callers must name it; it cannot be deduced from the query.
template <class T, class Query>
async::Task<T> AdjustController::ConvertToTask(Query query) {
  async::Promise<T> source;
  query([source](const T& answer) { source.SetValue(answer); });
  return source.GetTask();
}

async::Task<std::string> AdjustController::GetAdIdAsync() {
  return ConvertToTask<std::string>(&AttributionSdk::GetAdid);
}

async::Task<std::optional<Attribution>> AdjustController::GetAttributionAsync() {
  return ConvertToTask<std::optional<Attribution>>(&AttributionSdk::GetAttribution);
}

bool AdjustController::AttributionLogged() {
  return engine::Prefs::GetInt(ATTRIBUTIONLOGGED_PPKEY, 0) == 1;
}

void AdjustController::SetAttributionLogged(bool logged) {
  engine::Prefs::SetInt(ATTRIBUTIONLOGGED_PPKEY, logged ? 1 : 0);
}

void AdjustController::Awake() {
  if (instance_ && instance_.Get() != this) {
    // A duplicate leaves before the lines below, so the registration and the survival mark stay
    // with the first controller.
    engine::Destroy(*this);
    return;
  }
  instance_ = engine::Ref<AdjustController>(this);
  Owner().MarkSurvivesSceneChange();
}

// The engine starts a duplicate before it removes its component; only the registered one acts.
void AdjustController::Start() {
  if (instance_.Get() != this) return;
  platform::attribution::AttributionConfig config;
  // The default stands in only for a setting that is not found; one found with an empty text is
  // used as it is.
  config.appToken = engine::Settings::Global().Find(kAppTokenSetting).value_or(kAppTokenDefault);
  config.environment = platform::attribution::AttributionEnvironment::Production;
  config.allowSuppressLogLevel = true;
  config.logLevel = platform::attribution::AttributionLogLevel::Info;
  config.sendInBackground = true;
  config.preinstallTracking = true;
  config.attributionChanged = &OnAttributionChanged;
  AttributionSdk::Start(std::move(config));
  // Asks for the record directly as well, so that reporting does not depend on a change being
  // announced. Once a report is marked as sent, the query is skipped.
  if (!AttributionLogged()) AttributionSdk::GetAttribution(&Report);
}

void AdjustController::OnAttributionChanged(const Attribution& attribution) {
  if (!AttributionLogged()) Report(attribution);
}

void AdjustController::Report(const std::optional<Attribution>& attribution) {
  // Nothing is marked here, so a record without a network leaves the report open for a later
  // change or the next start.
  if (!attribution || attribution->network.empty()) return;
  std::string name = CleanNetworkName(attribution->network);
  if (FirebaseRemoteConfigController::IsInitialized) {
    SendReport(*attribution, name);
    return;
  }
  // The event is raised on a worker; the analytics SDK and the preferences are the main
  // thread's.
  FirebaseRemoteConfigController::Initialized.Add([record = *attribution, name] {
    // The record and the name travel as copies, since the reference given to Report need not
    // outlive that call.
    async::MainThreadQueue::Instance().Post([record, name] { SendReport(record, name); });
  });
}

void AdjustController::SendReport(const Attribution& attribution, const std::string& networkName) {
  // The attribution can come from the start's query, a change and a wait for the remote
  // configuration; whichever is first reports it.
  if (AttributionLogged()) return;
  // The cleaned name becomes part of the event's name, as in "c_adj_SomeNetwork", while the event
  // below carries the network as the SDK gave it.
  AnalyticsSdk::LogEvent("c_adj_" + networkName);
  AnalyticsSdk::LogEvent("c_adjust_attribution",
                         {{"trackerToken", attribution.trackerToken},
                          {"trackerName", attribution.trackerName},
                          {"network", attribution.network},
                          {"campaign", attribution.campaign},
                          {"adgroup", attribution.adgroup},
                          {"creative", attribution.creative},
                          {"clickLabel", attribution.clickLabel},
                          {"costType", attribution.costType},
                          {"costAmount", CostText(attribution.costAmount)},
                          {"costCurrency", attribution.costCurrency},
                          {"fbInstallReferrer", attribution.fbInstallReferrer}});
  engine::Prefs::SetString(ADJUSTNETWORKNAME_PPKEY, networkName);
  engine::Prefs::Save();
  // Marked only after both events: if logging throws, the flag stays unset and a later attempt can
  // still report.
  SetAttributionLogged(true);
}

}  // namespace game

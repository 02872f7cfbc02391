/*
 * Keeps one process-wide initialised flag and records app activations in a lines file. Init
 * answers later from the main-thread queue, and ActivateApp has to wait for that: an earlier
 * activation is logged and dropped, not kept for later. Events reads the record back.
 */
#include "platform/social/SocialSdk.h"

#include "async/MainThreadQueue.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "platform/JsonLinesFile.h"

namespace platform::social {
namespace {

constexpr const char* kAppIdSetting = "social_app_id";
constexpr const char* kAppIdDefault = "100000000000001";
constexpr const char* kFailSetting = "social_init_fails";

JsonLinesFile& Record() {
  static JsonLinesFile file("social.jsonl");
  return file;
}

std::string AppId() {
  return engine::Settings::Global().Find(kAppIdSetting).value_or(kAppIdDefault);
}

}  // namespace

void SocialSdk::DefineSettings(engine::Settings& settings) {
  settings.Define(kAppIdSetting, kAppIdDefault, "the game's app id at the social network");
  settings.Define(kFailSetting, "false", "the stand-in social-network SDK fails to initialise");
}

bool SocialSdk::IsInitialized() { return initialized_; }

// The stand-in opens no window over the game, so the visibility callback is never due.
void SocialSdk::Init(InitCallback onInitialized, VisibilityCallback) {
  async::MainThreadQueue::Instance().Post(
      [asked = generation_, onInitialized = std::move(onInitialized)] {
        // Reset raises `generation_`, so an answer asked for before it (0 against 1) neither
        // changes the flag nor calls the callback.
        if (asked != generation_) return;
        // Read when the answer runs, so a SetInitFails made after Init still counts.
        const bool fails =
            failOverride_.value_or(engine::Settings::Global().GetBool(kFailSetting, false));
        // Set before the callback, which can then call ActivateApp. An empty app id counts as a
        // failure.
        initialized_ = !fails && !AppId().empty();
        if (onInitialized) onInitialized();
      });
}

void SocialSdk::ActivateApp() {
  if (!initialized_) {
    engine::Log::Warning("The social-network SDK is not initialised; the app activation is lost.");
    return;
  }
  boost::json::object line;
  line["event"] = "activateApp";
  line["appId"] = AppId();
  Record().Append(std::move(line));
}

std::vector<boost::json::object> SocialSdk::Events() { return Record().Lines(); }

void SocialSdk::SetInitFails(bool fails) { failOverride_ = fails; }

void SocialSdk::Reset() {
  ++generation_;
  initialized_ = false;
  failOverride_.reset();
}

}  // namespace platform::social

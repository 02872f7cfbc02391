/*
 * Sends attribution events by token and remembers in the preferences which ones have gone out. The
 * EARN functions read the tokens from the settings, and SendAdjustEvent starts a routine that
 * checks the token's mark, sends the event and sets the mark. Failures derived from std::exception
 * end in the log, both when the routine is started and when the event is sent.
 */
#include "services/analytics/AdjustEventController.h"

#include "engine/Prefs.h"
#include "engine/Routine.h"
#include "engine/Settings.h"
#include "foundation/CoroutineManagerExtensions.h"
#include "foundation/TarvoDebug.h"
#include "platform/attribution/AttributionSdk.h"

namespace game {
namespace {

using Tarvo::TarvoLibs::Utils::TarvoDebug;

struct Token {
  const char* setting;
  const char* fallback;
};
constexpr Token kEarn8{"attribution_token_earn_8_star", "earn08"};
constexpr Token kEarn10{"attribution_token_earn_10_star", "earn10"};
constexpr Token kEarn15{"attribution_token_earn_15_star", "earn15"};
constexpr Token kEarn20{"attribution_token_earn_20_star", "earn20"};
constexpr Token kEarn25{"attribution_token_earn_25_star", "earn25"};

// Read anew on each call; a setting that is empty gives the built-in token.
std::string Value(const Token& token) {
  std::string value = engine::Settings::Global().Get(token.setting);
  return value.empty() ? token.fallback : value;
}

// The token is taken by value because the routine can outlive the caller's string.
engine::Routine SendRoutine(std::string token) {
  // The mark belongs to the token's text, as in "AdjustSent_earn08", so changing a token in the
  // settings makes its event sendable again.
  const std::string key = "AdjustSent_" + token;
  if (engine::Prefs::HasKey(key)) {
    TarvoDebug::LogWarning("Daha Once yollanmis bir Adjust Datasi yollanmaya calisildi...");
    co_await engine::NextFrame();
  } else {
    try {
      platform::attribution::AttributionSdk::TrackEvent(token, token);
      // Set after the send, so an event whose sending throws stays unmarked and a later call tries
      // again.
      engine::Prefs::SetInt(key, 1);
    } catch (const std::exception&) {
      TarvoDebug::LogError("Adjust EventLog Error.");
    }
  }
  co_await engine::NextFrame();
}

}  // namespace

void AdjustEventController::DefineSettings(engine::Settings& settings) {
  for (const Token& token : {kEarn8, kEarn10, kEarn15, kEarn20, kEarn25}) {
    settings.Define(token.setting, token.fallback, "attribution event token of a star milestone");
  }
}

std::string AdjustEventController::EARN_8_STAR() { return Value(kEarn8); }
std::string AdjustEventController::EARN_10_STAR() { return Value(kEarn10); }
std::string AdjustEventController::EARN_15_STAR() { return Value(kEarn15); }
std::string AdjustEventController::EARN_20_STAR() { return Value(kEarn20); }
std::string AdjustEventController::EARN_25_STAR() { return Value(kEarn25); }

void AdjustEventController::SendAdjustEvent(const std::string& adjustEventToken) {
  try {
    Tarvo::TarvoLibs::Utils::CoroutineManagerExtensions::StartCoroutine(
        SendRoutine(adjustEventToken));
  } catch (const std::exception&) {
    TarvoDebug::LogError("Adjust EventLog Error.");
  }
}

}  // namespace game

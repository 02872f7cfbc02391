/*
 * Decides by IP geolocation whether the player must see the consent screen, and either shows it or
 * closes it at once. Show activates the screen, Start fills its texts and reports the opening, and
 * the accept handler reports the consent. Both events carry the suffix that Show has set.
 * Accepting and passing alike end in Close.
 */
#include "services/consent/GdprScript.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "services/analytics/FirebaseEventController.h"
#include "services/consent/GdprController.h"
#include "services/consent/GdprTexts.h"

namespace VadavAzavov::TarvoLibs::GDPR {
namespace {

using game::FirebaseEventController;
using game::FirebaseEventKeys;

constexpr std::array<std::string_view, 32> kListedCountries = {
    "BE", "BG", "CZ", "DK", "DE", "EE", "IE", "GR", "ES", "FR", "HR", "IT", "CY", "LV", "LT", "LU",
    "HU", "MT", "NL", "AT", "PL", "PT", "RO", "SI", "SK", "FI", "SE", "IS", "LI", "NO", "CH", "GB"};

}  // namespace

engine::Routine GdprScript::ShowGdprPanel() {
  engine::Ref<GdprScript> self(this);
  try {
    const Country country = TarvoGdprUtilities::AskIpGeolocation();
    // Both codes are compared exactly: "DE" shows the screen with no suffix, "US" with
    // "California" shows it with "_US_Ca", and "US" with another region passes it.
    if (std::find(kListedCountries.begin(), kListedCountries.end(), country.country) !=
        kListedCountries.end()) {
      Show("");
    } else if (country.country == "US" && country.region == "California") {
      Show("_US_Ca");
    } else {
      engine::Log::Info("i am out ip block");
      // Stored before Close, so a handler that asks for the screen again is sent straight on.
      engine::Prefs::SetInt(GdprController::KEY_GDPR_CONTROL, 1);
      Close();
    }
  } catch (const std::exception& e) {
    // Nothing is stored, so the next call asks again.
    engine::Log::Error(std::string("Exception : ") + e.what());
    if (self) Close();
  }
  // The decision is complete by now; this co_await is what makes the function a coroutine.
  co_await engine::NextFrame();
}

void GdprScript::Show(std::string countryCode) {
  engine::Log::Info("i am in ip block");
  // Set before activation, so the suffix is in place when Start sends the opening event.
  ipCountryCode = std::move(countryCode);
  Owner().SetActive(true);
}

void GdprScript::Start() {
  const std::string& language = engine::Application::SystemLanguage();
  const GdprTexts& texts = GdprTexts::For(language);
  // This screen's French heading keeps its exclamation mark on the line with a no-break space.
  textHeader->SetText(language == "French" ? "Bienvenue\u00A0!" : std::string(texts.heading));
  textAcceptButton->SetText(std::string(texts.accept));
  textDescription->SetText(texts.Description("#5FBB46"));
  FirebaseEventController::SendFirebaseEvent(FirebaseEventKeys::c_open_game, ipCountryCode);
}

void GdprScript::AcceptAndContinue() {
  engine::Prefs::SetInt(GdprController::KEY_GDPR_CONTROL, 1);
  FirebaseEventController::SendFirebaseEvent(FirebaseEventKeys::c_allow_consent, ipCountryCode);
  Close();
}

void GdprScript::Close() {
  // The handlers run while the screen still exists; only then is it hidden and destroyed.
  OnAcceptAndContinueClicked.Call(
      [] { return std::string("A handler of the region consent screen"); });
  Owner().SetActive(false);
  engine::Destroy(Owner());
}

}  // namespace VadavAzavov::TarvoLibs::GDPR

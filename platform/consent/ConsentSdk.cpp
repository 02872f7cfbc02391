/*
 * Answers consent questions from a region and a status that keep their defaults until an update
 * has run. The update takes the region from the options or the request's debug geography, then
 * derives the status from that region and the answer kept in the preferences. Loading and showing
 * a form depend on the result, so an update has to come first. The form's consent and refusal
 * buttons store the answer and derive the status again. Delayed callbacks share one timer path,
 * whose delay is read at the time of the call.
 */
#include "platform/consent/ConsentSdk.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Ref.h"
#include "engine/Settings.h"
#include "engine/ui/Label.h"
#include "platform/SdkHost.h"
#include "platform/StandInUi.h"

namespace platform::consent {
namespace {

// 1 for "Consent", 0 for "Do not consent"; missing before the player answered.
constexpr const char* kAnswerKey = "ConsentSdk.Answer";

struct State {
  // None means the settings, which Current then reads anew at each call, so a changed setting
  // counts from the next call on.
  std::optional<ConsentSdk::Options> options;
  ConsentStatus status = ConsentStatus::Unknown;
  // The region of the last update: consent is asked there.
  bool eea = false;
  engine::Ref<engine::SceneObject> form;
};

State& TheState() {
  static State state;
  return state;
}

ConsentSdk::Options Current() {
  return TheState().options.value_or(ConsentSdk::OptionsFromSettings());
}

// The status the stored answer gives in the current region.
ConsentStatus StatusNow() {
  if (!TheState().eea) return ConsentStatus::NotRequired;
  // Only the key's presence counts here: a refusal, stored as 0, is Obtained just like a consent.
  // HasUserConsent looks at the value.
  return engine::Prefs::HasKey(kAnswerKey) ? ConsentStatus::Obtained : ConsentStatus::Required;
}

}  // namespace

void ConsentSdk::DefineSettings(engine::Settings& settings) {
  settings.Define("consent_geography", "NotEEA",
                  "where the stand-in consent SDK places the player: EEA (consent is asked) or "
                  "NotEEA");
  settings.Define("consent_device_hashed_id", "",
                  "the hashed identifier of this device at the stand-in consent SDK; a request "
                  "that lists it as a test device gets its debug geography");
  settings.Define("consent_update_error", "",
                  "non-empty: the stand-in consent SDK's update fails with this message");
  settings.Define("consent_form_error", "",
                  "non-empty: the stand-in consent SDK's forms fail to load with this message");
  settings.Define("consent_seconds", "0.2", engine::SecondsRange(),
                  "seconds the stand-in consent SDK takes to answer");
}

ConsentSdk::Options ConsentSdk::OptionsFromSettings() {
  const engine::Settings& s = engine::Settings::Global();
  Options options;
  const std::string geography = s.Find("consent_geography").value_or("NotEEA");
  if (geography != "EEA" && geography != "NotEEA") {
    engine::Log::Error("Setting consent_geography is not a known value: \"" + geography + "\"");
  }
  options.eea = geography == "EEA";
  options.deviceHashedId = s.Get("consent_device_hashed_id");
  options.updateError = s.Get("consent_update_error");
  options.formError = s.Get("consent_form_error");
  options.seconds = s.GetDouble("consent_seconds", options.seconds);
  return options;
}

void ConsentSdk::SetOptions(std::optional<Options> options) {
  TheState().options = std::move(options);
}

void ConsentSdk::Reset() { TheState() = State(); }

void ConsentSdk::Later(std::function<void()> action) {
  SdkHost::After(Current().seconds, std::move(action));
}

bool ConsentSdk::Eea() { return TheState().eea; }

void ConsentSdk::RequestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                          ErrorCallback onUpdated) {
  const Options options = Current();
  const ConsentDebugSettings& debug = parameters.consentDebugSettings;
  const auto& devices = debug.testDeviceHashedIds;
  bool eea = options.eea;
  // The debug geography replaces the configured region only for a listed device with a non-empty
  // identifier: with consent_geography NotEEA, debug geography EEA and the device listed, the
  // update ends in Required, or in Obtained if an answer is stored.
  if (debug.debugGeography != DebugGeography::Disabled && !options.deviceHashedId.empty() &&
      std::find(devices.begin(), devices.end(), options.deviceHashedId) != devices.end()) {
    eea = debug.debugGeography == DebugGeography::EEA;
  }
  Later([eea, options, onUpdated = std::move(onUpdated)] {
    // A failed update leaves region and status as they were, so the status is still Unknown if no
    // earlier update succeeded.
    if (!options.updateError.empty()) {
      onUpdated(FormError{1, options.updateError});
      return;
    }
    // Set before the call of StatusNow, which reads it.
    TheState().eea = eea;
    TheState().status = StatusNow();
    onUpdated(std::nullopt);
  });
}

ConsentStatus ConsentSdk::GetConsentStatus() { return TheState().status; }

bool ConsentSdk::HasUserConsent() {
  const ConsentStatus status = TheState().status;
  // After a refusal this is false while CanRequestAds is true, because the status is Obtained for
  // both answers and only a stored 1 means consent.
  return status == ConsentStatus::NotRequired ||
         (status == ConsentStatus::Obtained && engine::Prefs::GetInt(kAnswerKey, 0) == 1);
}

bool ConsentSdk::CanRequestAds() {
  const ConsentStatus status = TheState().status;
  return status == ConsentStatus::Obtained || status == ConsentStatus::NotRequired;
}

bool ConsentSdk::IsConsentFormAvailable() {
  return TheState().status != ConsentStatus::Unknown && Eea();
}

void ConsentSdk::LoadAndShowConsentFormIfRequired(ErrorCallback onDismissed) {
  // Unknown takes this way too: without an update no form is shown, and the callback reports no
  // error.
  if (TheState().status != ConsentStatus::Required) {
    Later([onDismissed = std::move(onDismissed)] { onDismissed(std::nullopt); });
    return;
  }
  LoadConsentForm([onDismissed = std::move(onDismissed)](const std::optional<FormError>& error) {
    if (error) {
      onDismissed(error);
    } else {
      ShowForm("Vantora asks for your consent to use your personal data", onDismissed);
    }
  });
}

void ConsentSdk::LoadConsentForm(ErrorCallback onLoaded) {
  const Options options = Current();
  Later([options, onLoaded = std::move(onLoaded)] {
    // Checked when the delay is over, so an update finished in the meantime counts; the form error
    // is the one from the time of the call.
    if (!IsConsentFormAvailable()) {
      onLoaded(FormError{2, "No available form can be built."});
    } else if (!options.formError.empty()) {
      onLoaded(FormError{3, options.formError});
    } else {
      onLoaded(std::nullopt);
    }
  });
}

void ConsentSdk::ShowPrivacyOptionsForm(ErrorCallback onDismissed) {
  // Needs a region where consent is asked, not an open question, so the form can be shown again
  // after an answer. Unlike the required form, it is put up within the call.
  if (!IsConsentFormAvailable() || !Current().formError.empty()) {
    Later([onDismissed = std::move(onDismissed)] {
      onDismissed(FormError{4, "The privacy options form cannot be shown."});
    });
    return;
  }
  ShowForm("Privacy options", std::move(onDismissed));
}

void ConsentSdk::ResetConsent() {
  engine::Prefs::DeleteKey(kAnswerKey);
  TheState().status = ConsentStatus::Unknown;
}

void ConsentSdk::ShowForm(const char* title, ErrorCallback onDismissed) {
  State& state = TheState();
  if (state.form) {
    onDismissed(FormError{5, "A form is already on screen."});
    return;
  }
  auto& root = StandInUi::Root("ConsentForm", 1100);
  root.MarkSurvivesSceneChange();
  state.form = engine::Ref<engine::SceneObject>(root);
  auto& screen = StandInUi::Stretched("Screen", root);
  StandInUi::Fill(screen, engine::Color::Bytes(0, 0, 0, 170));
  auto& panel = StandInUi::Placed("Panel", screen, {0, 0}, {480, 560});
  StandInUi::Fill(panel, engine::Color::Bytes(250, 250, 250));
  StandInUi::Text(StandInUi::Placed("Title", panel, {0, 185}, {380, 90}), title, 26, true)
      .SetColor(engine::Color::Bytes(30, 30, 30));
  StandInUi::Text(StandInUi::Placed("Body", panel, {0, 40}, {420, 200}),
                  "We and our partners store and read information on your device, such as its "
                  "advertising identifier, to show personalised ads and measure them. You can "
                  "change your choice at any time in the privacy settings.",
                  18)
      .SetColor(engine::Color::Bytes(60, 60, 60));
  // Shared by the three buttons: 1 consents, 0 refuses, and none only closes, leaving the stored
  // answer and the status alone. A status of Required then stays Required, and the form can be
  // asked for again.
  auto close = [onDismissed](std::optional<int> answer) {
    if (answer) {
      // Stored first, because StatusNow looks for the key to tell Obtained from Required.
      engine::Prefs::SetInt(kAnswerKey, *answer);
      TheState().status = StatusNow();
    }
    if (engine::SceneObject* form = TheState().form.Get()) engine::Destroy(*form);
    // Cleared before the callback is due, so that the callback can show another form without
    // getting error 5.
    TheState().form.Reset();
    Later([onDismissed] { onDismissed(std::nullopt); });
  };
  const engine::Color blue = engine::Color::Bytes(26, 115, 232);
  StandInUi::CaptionButton(panel, "Consent", "Consent", {0, -110}, {380, 64}, blue,
                           [close] { close(1); });
  StandInUi::CaptionButton(panel, "DoNotConsent", "Do not consent", {0, -190}, {380, 64}, blue,
                           [close] { close(0); });
  StandInUi::CaptionButton(panel, "Close", "Close", {190, 250}, {90, 40},
                           engine::Color::Bytes(150, 150, 150), [close] { close(std::nullopt); });
}

}  // namespace platform::consent

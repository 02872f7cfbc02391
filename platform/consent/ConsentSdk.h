// ConsentSdk stands in for the consent-management SDK: it updates the consent information for the
// player's region (setting "consent_geography"; a request's debug geography applies when its test
// devices list "consent_device_hashed_id") and, where consent is required, shows a consent form
// the player answers, remembered in the preference store; errors and timing are settings too.
// Callbacks come on the main thread in a later frame; main thread only, process-wide state.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Settings;
}

namespace platform::consent {

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
enum class DebugGeography { Disabled, EEA, NotEEA };

struct ConsentDebugSettings {
  DebugGeography debugGeography = DebugGeography::Disabled;
  std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
  ConsentDebugSettings consentDebugSettings;
};

struct FormError {
  int errorCode = 0;
  std::string message;
};

class ConsentSdk {
 public:
  using ErrorCallback = std::function<void(const std::optional<FormError>& error)>;

  struct Options {
    bool eea = false;
    std::string deviceHashedId;
    // Non-empty: the update, or loading and showing forms, fail with this message.
    std::string updateError, formError;
    double seconds = 0.2;
  };

  static void DefineSettings(engine::Settings& settings);
  static Options OptionsFromSettings();
  static void SetOptions(std::optional<Options> options);
  // Forgets the status and the replaced options (not the stored answer).
  static void Reset();

  static void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                       ErrorCallback onUpdated);
  static ConsentStatus GetConsentStatus();
  // Consent was obtained, or is not required.
  static bool CanRequestAds();
  // The player consented, or consent is not required; false after a refusal, before an answer
  // and after a failed update.
  static bool HasUserConsent();
  static bool IsConsentFormAvailable();
  // Shows the form when consent is required; `onDismissed` once it is closed (at once when no
  // form was needed).
  static void LoadAndShowConsentFormIfRequired(ErrorCallback onDismissed);
  static void LoadConsentForm(ErrorCallback onLoaded);
  // Shows the form again so the player can change the answer.
  static void ShowPrivacyOptionsForm(ErrorCallback onDismissed);
  // Forgets the stored answer.
  static void ResetConsent();

 private:
  static void ShowForm(const char* title, ErrorCallback onDismissed);
  static void Later(std::function<void()> action);
  static bool Eea();
};

}  // namespace platform::consent

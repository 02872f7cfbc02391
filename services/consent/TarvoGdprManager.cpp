/*
 * Runs the consent step and then starts the ads and notifies the subscribers. Init requests a
 * consent update; an error leads straight to InitAdManager, while success may first bring up a
 * form. InitAdManager queues the hand-over on the dispatcher. A counter of outstanding steps feeds
 * a pending-work system and is shared with the callbacks, which may outlive the manager. The
 * notice, its subscribers and the do-not-sell cache are static, so all managers share them.
 */
#include "services/consent/TarvoGdprManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PendingWorkSystem.h"
#include "engine/Prefs.h"
#include "engine/Settings.h"
#include "foundation/ThreadDispatcher.h"
#include "services/consent/CustomGdpr.h"
#include "services/consent/TarvoGdprUtilities.h"

namespace VadavAzavov::TarvoLibs::GDPR {
namespace {

using platform::consent::ConsentSdk;
using platform::consent::ConsentStatus;
using platform::consent::FormError;

void LogFormError(const char* what, const std::optional<FormError>& error) {
  if (error) engine::Log::Error(what + error->message);
}

}  // namespace

TarvoGdprManager::TarvoGdprManager() { _live.push_back(this); }
TarvoGdprManager::~TarvoGdprManager() { std::erase(_live, this); }

void TarvoGdprManager::DefineSettings(engine::Settings& settings) {
  settings.Define("consent_test_device_hashed_id", "A1BA13C7DCAF8846544503BE9A28BE30",
                  "the hashed test device the consent requests name with their debug geography");
}

// A manager is made only when none is alive, so one from the scene, which can carry the custom
// panel, is preferred.
TarvoGdprManager& TarvoGdprManager::Instance() {
  if (!_instance) {
    if (_live.empty()) {
      auto& object = engine::SceneObject::Create("TarvoGdprManager");
      _instance = engine::Ref<TarvoGdprManager>(&object.AddComponent<TarvoGdprManager>());
    } else {
      _instance = engine::Ref<TarvoGdprManager>(_live.front());
    }
    _instance->Owner().MarkSurvivesSceneChange();
  }
  return *_instance;
}

void TarvoGdprManager::Init(std::function<void()> initAdManager) {
  // Stored before the request, because the answer can reach InitAdManager, which copies this
  // function.
  _initAdManager = std::move(initAdManager);
  platform::consent::ConsentRequestParameters parameters;
  parameters.tagForUnderAgeOfConsent = false;
  parameters.consentDebugSettings.debugGeography = platform::consent::DebugGeography::EEA;
  parameters.consentDebugSettings.testDeviceHashedIds = {
      engine::Settings::Global().Get("consent_test_device_hashed_id")};
  if (!work_) {
    work_ =
        std::make_unique<engine::PendingWorkSystem>([waiting = waiting_] { return *waiting > 0; });
    engine::Engine::Current().AddSystem(engine::FramePhase::Tweens, *work_);
  }
  // Raised before the request, so that even an immediate answer finds the count at one or more.
  ++*waiting_;
  engine::Ref<TarvoGdprManager> self(this);
  ConsentSdk::RequestConsentInfoUpdate(parameters, [self, waiting = waiting_](const auto& error) {
    // Lowered before self is tested, so the count balances even when the manager is gone.
    --*waiting;
    if (self) self->OnConsentInfoUpdated(error);
  });
  CloseCustomGdpr();
}

void TarvoGdprManager::OnDestroy() {
  // The engine was given a reference to a system this manager owns, so it must let go before the
  // manager frees it.
  if (work_) engine::Engine::Current().RemoveSystem(*work_);
}

void TarvoGdprManager::OnConsentInfoUpdated(const std::optional<FormError>& error) {
  if (error) {
    InitAdManager();
    return;
  }
  engine::Ref<TarvoGdprManager> self(this);
  ConsentSdk::LoadAndShowConsentFormIfRequired([self](const auto& formError) {
    if (self) self->OnConsentFormDismissed(formError);
  });
  // When ads are already allowed, they start without waiting for the form; its dismissal then
  // calls InitAdManager again, which does nothing.
  if (ConsentSdk::CanRequestAds()) InitAdManager();
}

void TarvoGdprManager::OnConsentFormDismissed(const std::optional<FormError>& formError) {
  if (formError || ConsentSdk::CanRequestAds()) InitAdManager();
}

void TarvoGdprManager::InitAdManager() {
  // Several routes lead here; exchange sets the flag and returns its old value in one step, so
  // just the first caller goes on, whatever its thread.
  if (_isInitAdManagerCalled.exchange(true)) return;
  ++*waiting_;
  Tarvo::TarvoLibs::Utils::ThreadDispatcher::AddAction(
      [initAdManager = _initAdManager, waiting = waiting_] {
        --*waiting;
        if (initAdManager) initAdManager();
        // Walks a copy, because a subscriber that subscribes another would grow the list during
        // the loop.
        for (auto& subscriber : std::vector(_onInitialized)) subscriber();
        _isInitialized = true;
      });
}

void TarvoGdprManager::SubscribeOnInitialize(std::function<void()> onInitialized) {
  if (!_isInitialized) {
    _onInitialized.push_back(std::move(onInitialized));
  } else if (onInitialized) {
    onInitialized();
  }
}

bool TarvoGdprManager::IsDoNotSell() {
  if (!_isDoNotSell) _isDoNotSell = engine::Prefs::GetInt(DO_NOT_SELL_KEY, 0) == 1;
  return *_isDoNotSell;
}

void TarvoGdprManager::SetIsDoNotSell(bool value) {
  // An empty cache equals neither value, so a first call stores even false. Once the choice has
  // been read, setting the same value again writes nothing, as when the switch merely shows the
  // stored choice.
  if (_isDoNotSell == value) return;
  _isDoNotSell = value;
  engine::Prefs::SetInt(DO_NOT_SELL_KEY, value ? 1 : 0);
  // An opt-out must survive a crash, not wait for the end of the frame or the pause save.
  engine::Prefs::SaveNow();
}

TarvoGdprType TarvoGdprManager::GdprType() {
  const ConsentStatus status = ConsentSdk::GetConsentStatus();
  if (status == ConsentStatus::Obtained) return TarvoGdprType::Default;
  // The region is asked only when consent is not required; a status other than these two gives
  // None.
  if (status == ConsentStatus::NotRequired && TarvoGdprUtilities::IsCustomGdprRegion()) {
    return TarvoGdprType::Custom;
  }
  return TarvoGdprType::None;
}

void TarvoGdprManager::ShowPrivacyOptionsForm() {
  auto show = [] {
    ConsentSdk::ShowPrivacyOptionsForm([](const std::optional<FormError>& error) {
      LogFormError("Show privacy options form with error: ", error);
    });
  };
  // A form has to be loaded before it can be shown, so without one the showing moves into the
  // load's callback, and a failed load is only logged.
  if (ConsentSdk::IsConsentFormAvailable()) {
    show();
    return;
  }
  ConsentSdk::LoadConsentForm([show](const std::optional<FormError>& error) {
    if (error) {
      LogFormError("Loading consent form with error: ", error);
    } else {
      show();
    }
  });
}

void TarvoGdprManager::OpenCustomGdpr() {
  // Uses _instance directly, so opening the panel never creates a manager; with no manager or no
  // panel it does nothing.
  if (_instance && _instance->customGdpr) _instance->customGdpr->Open();
}

void TarvoGdprManager::CloseCustomGdpr() {
  if (_instance && _instance->customGdpr) _instance->customGdpr->Close();
}

void TarvoGdprManager::ResetProcessState() {
  // Managers and their own once-only flags stay as they are, so a manager that has handed over
  // will not do so again after this.
  _onInitialized.clear();
  _isInitialized = false;
  _isDoNotSell.reset();
}

}  // namespace VadavAzavov::TarvoLibs::GDPR

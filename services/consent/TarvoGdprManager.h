// TarvoGdprManager stands between the start of the game and the start of ads: it has the consent
// SDK update the consent information and show its form where consent is required, then hands the
// ad start-up to the main-thread dispatcher exactly once, followed by its initialised notice. It
// also answers which privacy options apply, keeps the do-not-sell choice and opens the privacy
// options form or the game's own panel. One per run, found in the scene or made on first use and
// kept across scene changes; main thread only.
#pragma once

#include <atomic>
#include <boost/describe/class.hpp>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/FrameSystem.h"
#include "engine/Ref.h"
#include "platform/consent/ConsentSdk.h"
#include "services/consent/TarvoGdprType.h"

namespace engine {
class Settings;
}

namespace VadavAzavov::TarvoLibs::GDPR {

class CustomGdpr;

class TarvoGdprManager : public engine::Behaviour {
 public:
  static constexpr const char* DO_NOT_SELL_KEY = "com.tarvogdpr.doNotSell";

  // Set in the scene; none for a manager made by code.
  engine::Ref<CustomGdpr> customGdpr;

  TarvoGdprManager();
  ~TarvoGdprManager() override;

  static void DefineSettings(engine::Settings& settings);

  static TarvoGdprManager& Instance();
  // Starts the consent step; `initAdManager` runs at most once, on the main thread, as soon as
  // the step allows ads.
  void Init(std::function<void()> initAdManager);
  // Until the notice has been given, keeps `onInitialized` for it; afterwards calls it at once.
  void SubscribeOnInitialize(std::function<void()> onInitialized);

  static bool IsDoNotSell();
  static void SetIsDoNotSell(bool value);
  static TarvoGdprType GdprType();
  static void ShowPrivacyOptionsForm();
  static void OpenCustomGdpr();
  static void CloseCustomGdpr();

  // Forgets the notice, its subscribers and the do-not-sell cache, as a new process starts; for
  // tests.
  static void ResetProcessState();

 protected:
  void OnDestroy() override;

 private:
  void OnConsentInfoUpdated(const std::optional<platform::consent::FormError>& error);
  void OnConsentFormDismissed(const std::optional<platform::consent::FormError>& formError);
  void InitAdManager();

  static inline engine::Ref<TarvoGdprManager> _instance;
  // Every manager alive, oldest first, so finding the scene's one needs no walk of the town.
  static inline std::vector<TarvoGdprManager*> _live;
  static inline std::vector<std::function<void()>> _onInitialized;
  static inline bool _isInitialized = false;
  static inline std::optional<bool> _isDoNotSell;

  std::atomic<bool> _isInitAdManagerCalled = false;
  std::function<void()> _initAdManager;
  // The update is asked and not answered, or the hand-over waits for the dispatcher.
  std::shared_ptr<std::atomic<int>> waiting_ = std::make_shared<std::atomic<int>>(0);
  std::unique_ptr<engine::FrameSystem> work_;

  // The members that scene and template documents set, each under its own name.
  BOOST_DESCRIBE_CLASS(TarvoGdprManager, (engine::Behaviour), (customGdpr), (), ())
};

}  // namespace VadavAzavov::TarvoLibs::GDPR

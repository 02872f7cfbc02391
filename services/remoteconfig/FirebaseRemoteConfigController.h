// FirebaseRemoteConfigController holds the tuning values of the ads and the rating prompt: when
// its object starts it has the SDK family check its dependencies, registers the built-in values
// as defaults, fetches once and copies the values active at that moment into its fields; it is
// the capping countdown's source of values. A single-instance behaviour whose object survives
// scene changes; the start-up's continuations run on workers, which write the (atomic) fields and
// raise Initialized there; Initialized stays raised, so a later handler runs at once on the main
// thread.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/FrameSystem.h"
#include "foundation/MyUtil.h"
#include "foundation/SingletonBehaviour.h"
#include "platform/remoteconfig/RemoteConfigSdk.h"

namespace game {

// An event that is raised once and stays raised: handlers added before run where it is raised,
// each once; a handler added after runs at once on the main thread (posted there from another
// thread). Any thread may add.
class LatchedEvent {
 public:
  void Add(std::function<void()> handler);
  void Invoke();
  // Not raised, no handlers.
  void Clear();

 private:
  std::mutex mutex_;
  bool raised_ = false;
  std::vector<std::function<void()>> handlers_;
};

class FirebaseRemoteConfigController
    : public Tarvo::TarvoLibs::Utils::SingletonBehaviour<FirebaseRemoteConfigController>,
      public Tarvo::TarvoLibs::Utils::MyUtil::CappingValues {
 public:
  using DependencyStatus = platform::remoteconfig::DependencyStatus;

  // A text that one thread replaces while others read it whole.
  class AtomicText {
   public:
    explicit AtomicText(std::string text) { *this = std::move(text); }
    AtomicText& operator=(std::string text) {
      text_.store(std::make_shared<const std::string>(std::move(text)));
      return *this;
    }
    std::string Load() const { return *text_.load(); }

   private:
    std::atomic<std::shared_ptr<const std::string>> text_;
  };

  static constexpr int kFirstInterstitialLevel = 5;

  std::atomic<int> first_interstitial_level{kFirstInterstitialLevel};
  AtomicText rate_us_android{"[4, 5, 5]"};
  // Kept with its default for the other platform's build: neither registered nor fetched here.
  AtomicText rate_us_iOS{"[4, 5, 5]"};
  std::atomic<int> interstitial_capping_seconds{
      Tarvo::TarvoLibs::Utils::MyUtil::kDefaultInterstitialCap};
  std::atomic<int> interstitial_capping_seconds_iOS{
      Tarvo::TarvoLibs::Utils::MyUtil::kDefaultInterstitialCap};
  std::atomic<int> after_rewarded_int_delay{
      Tarvo::TarvoLibs::Utils::MyUtil::kDefaultAfterRewardedIntDelay};
  std::atomic<DependencyStatus> dependencyStatus{DependencyStatus::UnavailableOther};

  // Raised once per launch, on a worker, when the dependency check has finished, whatever its
  // outcome.
  static inline LatchedEvent Initialized;
  // Set when the defaults are being registered (the dependencies were available).
  static inline std::atomic<bool> IsInitialized{false};

  FirebaseRemoteConfigController();
  ~FirebaseRemoteConfigController() override;

  int GetFirstInterstitialShow() const { return first_interstitial_level; }
  int GetInterstitialCap() const override { return interstitial_capping_seconds; }
  int GetAfterRewardedIntDelay() const override { return after_rewarded_int_delay; }
  // Element `index` of the rating prompt's list ("[4, 5, 5]"); 5 when it cannot be read.
  int GetRateScreenShowLevel(int index) const;

  // Clears the process-wide flag and handlers, as a new process starts; for tests.
  static void ResetProcessState();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  struct Link;

  static void DependenciesChecked(const std::shared_ptr<Link>& link,
                                  const async::Task<DependencyStatus>& check);
  static void Fetched(const std::shared_ptr<Link>& link, const async::Task<void>& fetch);
  // Copies the active values into the fields.
  void ReadValues();

  std::shared_ptr<Link> link_;
  std::unique_ptr<engine::FrameSystem> work_;
};

}  // namespace game

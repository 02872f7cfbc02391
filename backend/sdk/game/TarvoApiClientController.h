// TarvoApiClientController connects the game to the backend SDK. Created, it initialises the SDK
// with the game identifier, the data directory and a TarvoLogger; started, it gets the device's
// attribution identifier (cached in "AdjustAdId"; up to 12 asks 2 s apart) and advertising
// identifier, and through the main-thread dispatcher has the SDK make sure the device is
// authenticated (5 attempts, waits from 1 s doubling), calling the handlers combined into
// `TarvoApiAuthenticated` by then when it is. Its object survives scene changes; nothing guards
// against a second one.
//
// Main thread only: its steps and the awaits of its operations resume there, and only the main
// thread reads or writes `TarvoApiAuthenticated`. The waits follow the engine's task clock. The
// start-up operations own nothing beyond their tasks, which BackgroundTasks keeps until they end.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "async/Task.h"
#include "engine/Behaviour.h"

namespace game {

class TarvoApiClientController : public engine::Behaviour {
 public:
  using Callback = std::function<void()>;

  static constexpr const char* AdjustPpKeyAdId = "AdjustAdId";
  static constexpr const char* AdjustPpKeyNetwork = "Adj_Network_Info";
  static constexpr const char* AdjustPpKeyCampaign = "Adj_Campaign_Info";
  static constexpr const char* AdjustPpKeyTrackerName = "Adj_TrackerName_Info";

  // The handlers to call once the SDK has authenticated the device; none at first. Others add
  // theirs with Combine before the authentication step reads it.
  static inline Callback TarvoApiAuthenticated;
  // A callback that calls `first` (when there is one), then `second`.
  static Callback Combine(Callback first, Callback second);

  static std::string GameId();

  // Reports a finished level to the level service with the install's attribution; never fails.
  static async::Task<void> SendLevelCompleteEventAsync(std::int32_t levelNo,
                                                       std::int32_t levelType);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static async::Task<void> AuthenticateAsync();
  static async::Task<void> EnsureAuthenticationAsync(std::string deviceId, std::string vendorId);
  static async::Task<std::string> PrepareAdjustAdIdAsync();
  // Network (cleaned), campaign and tracker name: cached in the preferences after the first
  // lookup that found an attribution; placeholders without one, or when the lookup fails.
  static async::Task<std::array<std::string, 3>> GetNetworkInfos();

  // Set once Awake has started the SDK over valid settings.
  bool initialised_ = false;
};

}  // namespace game

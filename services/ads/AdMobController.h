// AdMobController is the ad-backfill stub: its operations do nothing and it never has a rewarded
// ad; nothing calls them. A behaviour registered once (a later one destroys its whole object),
// whose object survives scene changes; main thread only.
#pragma once

#include <functional>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace game {

class AdMobController : public engine::Behaviour {
 public:
  static AdMobController* instance() { return instance_.Get(); }

  void Init() {}
  void LoadBackFill() {}
  // `OnShown` is never called.
  void ShowRewardBasedVideoBackFill(std::function<void()> OnShown) { (void)OnShown; }
  bool IsRewardedAdAvailableBackFill() const { return false; }

 protected:
  void Awake() override;

 private:
  static inline engine::Ref<AdMobController> instance_;
};

}  // namespace game

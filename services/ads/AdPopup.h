// AdPopup is the gems-for-ad popup: 25 gems for every rewarded ad watched from it. The shop opens
// it when the player leaves the shop without having watched the shop's own gem ad, and only
// while the mediation wrapper has a rewarded ad loaded; it stays open after an ad, so the player
// may watch again. One popup lives for the whole run, hidden between uses (the shop registers
// the first one in `instance` and keeps it across scene changes). Main thread only; the engine
// owns it.
#pragma once

#include <boost/describe/class.hpp>

#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/ui/Button.h"
#include "story/popups/CloseablePopup.h"

namespace game {

class AdPopup : public CloseablePopup {
 public:
  // Set in the scene.
  engine::Ref<engine::Button> buttonWatch, buttonClose;
  engine::Ref<engine::SceneObject> popup;
  engine::AudioClip swishAudio;
  float maxScale = 0.7f;

  // The registered popup, or none.
  static AdPopup* instance() { return instance_.Get(); }
  static void SetInstance(AdPopup* popup) { instance_ = engine::Ref<AdPopup>(popup); }

  // Shows the popup when a rewarded ad is loaded; otherwise nothing happens.
  void Open() override;
  void Close() override;
  // The gem fly-in from the middle of the screen to the gem counter.
  void AnimateCoin();

 protected:
  void Awake() override;

 private:
  void WatchGemAd();
  void PlaySwish();

  static inline engine::Ref<AdPopup> instance_;

  // The members that scene and template documents set, each under its own name.
  BOOST_DESCRIBE_CLASS(AdPopup, (CloseablePopup),
                       (buttonWatch, buttonClose, popup, swishAudio, maxScale), (), ())
};

}  // namespace game

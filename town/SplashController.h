// SplashController runs the first scene of the game: it prepares the launch (the frame rate, the
// once-per-launch offer flag "GameAlreadyOpened" removed, the interstitial capping countdown
// reset), fades the studio logo in and out and then loads the main scene, build index 1, 3.5 s
// after it started. Main thread only; the engine owns it, the logo belongs to the splash scene.
#pragma once

#include <boost/describe/class.hpp>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

class SplashController : public engine::Behaviour {
 public:
  // The studio logo, invisible at first.
  engine::Ref<engine::CanvasGroup> canvasGroupDadirav;

 protected:
  void Start() override;

 private:
  engine::Routine StartUp();
  static void LoadNextScene();

  // The members that scene and template documents set, each under its own name.
  BOOST_DESCRIBE_CLASS(SplashController, (engine::Behaviour), (canvasGroupDadirav), (), ())
};

}  // namespace game

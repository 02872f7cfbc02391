// PopupIntro is the first-run intro of the town: five panels of faded pictures and texts that
// tell the town's story, two of which advance by themselves, ending by handing over to the town's
// first-run animation (MenuManagerNEW::TownInitialize), which stores "AppfirstInitialized". It
// keeps nothing itself: stopped before its end, it plays again on the next start. It is a plain
// behaviour, not on the back-button stack. Main thread only; the engine owns it, and it destroys
// its object at its end.
#pragma once

#include <boost/describe/class.hpp>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

class PopupIntro : public engine::Behaviour {
 public:
  using Group = engine::Ref<engine::CanvasGroup>;
  using Object = engine::Ref<engine::SceneObject>;

  // Set in the template; every group but the backdrop starts invisible.
  Group canvasGroup0;
  Group canvasGroupImage1;
  Group canvasGroupImage23;
  Group canvasGroupImage4;
  Group canvasGroupImage5;
  Group canvasGroup1;
  Group canvasGroup23;
  Group canvasGroup23Old;
  Object particleSystemOldTown;
  Group canvasGroup23New;
  Group canvasGroup23ButtonNext;
  Group canvasGroup4;
  Group canvasGroup5;
  Group canvasGroup5ButtonNext;
  Object transformAlyx, transformValeria, transformRobert;
  Object placeHolderAlyx, placeHolderValeria, placeHolderRobert;

  // The last fade started.
  engine::Tween fadeTween;
  float animationTime = 1.5f;

  // The next buttons of panels 1, 3 and 5.
  void Next1_Clicked();
  void Next3_Clicked();
  void Next5_Clicked();

  // The steps that come by themselves, called by name after their delays.
  void ShowPanel2();
  void ChangePanel2OldImageToNewImage();
  void ShowPanel4();
  void ChangePanel4ToPanel5();
  void RiseAlyx() { Rise(transformAlyx, placeHolderAlyx); }
  void RiseValeria() { Rise(transformValeria, placeHolderValeria); }
  void RiseRobert() { Rise(transformRobert, placeHolderRobert); }
  void ShowPanel5ButtonNext() { FadeIn(*canvasGroup5ButtonNext, animationTime); }

 protected:
  void Start() override;

 private:
  // Interactable and raycast-blocking, to alpha 1; or the opposite, to alpha 0.
  engine::Tween& FadeIn(engine::CanvasGroup& group, float seconds);
  engine::Tween& FadeOut(engine::CanvasGroup& group, float seconds);
  // Shows or hides the old picture's particles 0.95 s from now, on the routine host.
  void ShowParticlesLater(bool show);
  static void Rise(const Object& character, const Object& placeHolder);

  // The members that scene and template documents set, each under its own name.
  BOOST_DESCRIBE_CLASS(PopupIntro, (engine::Behaviour),
                       (canvasGroup0, canvasGroupImage1, canvasGroupImage23, canvasGroupImage4,
                        canvasGroupImage5, canvasGroup1, canvasGroup23, canvasGroup23Old,
                        particleSystemOldTown, canvasGroup23New, canvasGroup23ButtonNext,
                        canvasGroup4, canvasGroup5, canvasGroup5ButtonNext, transformAlyx,
                        transformValeria, transformRobert, placeHolderAlyx, placeHolderValeria,
                        placeHolderRobert),
                       (), ())
};

}  // namespace game

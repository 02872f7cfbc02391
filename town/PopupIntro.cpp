/*
 * Plays the intro as a chain of fades in which each step schedules the next by method name,
 * pausing at panels 1, 3 and 5 for a button. Fades overlap because a step's delay is often shorter
 * than animationTime. The groups are dereferenced directly, so the template must set all of them.
 */
#include "town/PopupIntro.h"

#include "engine/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "foundation/CoroutineManagerExtensions.h"
#include "town/MenuManagerNEW.h"

namespace game {
namespace {

engine::Routine SetActiveAfter(engine::Ref<engine::SceneObject> target, bool active) {
  // Panel 2 asks for the particles at 0 s and for their removal at 2 s, so they show from 0.95 s
  // to 2.95 s.
  co_await engine::WaitSeconds(0.95);
  if (target) target->SetActive(active);
}

}  // namespace

void PopupIntro::Start() { FadeIn(*canvasGroup1, 0.5f); }

engine::Tween& PopupIntro::FadeIn(engine::CanvasGroup& group, float seconds) {
  group.SetInteractable(true);
  group.SetBlocksRaycasts(true);
  // One member holds the latest fade and is returned by reference, so a caller must chain onto the
  // result before starting another fade.
  fadeTween = engine::UiTweens::Fade(group, 1, seconds);
  return fadeTween;
}

engine::Tween& PopupIntro::FadeOut(engine::CanvasGroup& group, float seconds) {
  group.SetInteractable(false);
  group.SetBlocksRaycasts(false);
  fadeTween = engine::UiTweens::Fade(group, 0, seconds);
  return fadeTween;
}

void PopupIntro::ShowParticlesLater(bool show) {
  Tarvo::TarvoLibs::Utils::CoroutineManagerExtensions::StartCoroutine(
      SetActiveAfter(particleSystemOldTown, show));
}

void PopupIntro::Next1_Clicked() {
  FadeOut(*canvasGroup1, animationTime);
  FadeOut(*canvasGroupImage1, animationTime);
  Invoke("ShowPanel2", 0.75);
}

void PopupIntro::ShowPanel2() {
  FadeIn(*canvasGroup23, animationTime);
  ShowParticlesLater(true);
  Invoke("ChangePanel2OldImageToNewImage", 2);
}

void PopupIntro::ChangePanel2OldImageToNewImage() {
  FadeOut(*canvasGroup23Old, animationTime);
  ShowParticlesLater(false);
  FadeIn(*canvasGroup23New, animationTime);
  // The extra half second makes the button reach full alpha last, though it accepts presses from
  // the start of its fade.
  FadeIn(*canvasGroup23ButtonNext, animationTime + 0.5f);
}

void PopupIntro::Next3_Clicked() {
  FadeOut(*canvasGroup23ButtonNext, animationTime);
  FadeOut(*canvasGroup23, animationTime);
  FadeOut(*canvasGroupImage23, animationTime);
  Invoke("ShowPanel4", 0.75);
}

void PopupIntro::ShowPanel4() {
  FadeIn(*canvasGroup4, animationTime);
  // By default the fade takes 1.5 s of this, leaving panel 4 fully visible for 2.25 s.
  Invoke("ChangePanel4ToPanel5", 3.75);
}

void PopupIntro::ChangePanel4ToPanel5() {
  FadeOut(*canvasGroup4, animationTime);
  FadeOut(*canvasGroupImage4, animationTime);
  FadeIn(*canvasGroup5, animationTime);
  // Rises start 0.7 s apart and last 0.5 s, so each character lands 0.2 s before the next step;
  // the last lands at 2.7 s and the button follows at 2.9 s.
  Invoke("RiseAlyx", 0.8);
  Invoke("RiseValeria", 1.5);
  Invoke("RiseRobert", 2.2);
  Invoke("ShowPanel5ButtonNext", 2.9);
}

void PopupIntro::Rise(const Object& character, const Object& placeHolder) {
  // World height is used, so character and place need not share a parent.
  engine::Tweens::MoveY(character->GetTransform(), placeHolder->GetTransform().Position().y, 0.5)
      .SetEase(engine::Ease::OutBack);
}

void PopupIntro::Next5_Clicked() {
  FadeOut(*canvasGroup0, animationTime);
  FadeOut(*canvasGroup5, animationTime);
  FadeOut(*canvasGroup5ButtonNext, animationTime);
  engine::Ref<PopupIntro> self(this);
  // The four fades start together with equal length, so the end of this one stands for all. The
  // town is initialized before the intro's object is destroyed, and without a menu the object
  // still goes.
  FadeOut(*canvasGroupImage5, animationTime).OnComplete([self] {
    if (!self) return;
    if (MenuManagerNEW* menu = MenuManagerNEW::instance()) menu->TownInitialize();
    engine::Destroy(self->Owner());
  });
}

}  // namespace game

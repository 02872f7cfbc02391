/*
 * Runs the slides as a chain of timed steps: Show starts slide 1, and each next button fades its
 * slide out, moves the character and schedules the following slide by method name. A renamed
 * ShowPanel method therefore needs its string changed too. Derived classes supply the character
 * and its places, and a missing one skips the move but not the slide.
 */
#include "town/PopupGameStartSlides.h"

#include <array>

#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "foundation/CoroutineManagerExtensions.h"
#include "foundation/WaitAndDoUtil.h"
#include "town/PopupGameStart.h"

namespace game {
namespace {

constexpr double kMoveSeconds = 0.75;

// The reference is held across the wait and read only afterwards, so a group that went away
// meanwhile reaches FadeIn as null and is skipped.
engine::Routine FadeInLater(engine::Ref<engine::CanvasGroup> group, float delay, float duration) {
  if (delay > 0) co_await engine::WaitSeconds(delay);
  PopupGameStartSlides::FadeIn(group.Get(), duration);
}

}  // namespace

void PopupGameStartSlides::FadeIn(engine::CanvasGroup* group, float duration) {
  if (!group) return;
  group->SetInteractable(true);
  group->SetBlocksRaycasts(true);
  engine::UiTweens::Fade(*group, 1, duration);
}

void PopupGameStartSlides::FadeOut(engine::CanvasGroup* group, float duration) {
  if (!group) return;
  // Input is cut before the alpha starts to fall, so a button inside the group cannot be pressed
  // again while it fades.
  group->SetInteractable(false);
  group->SetBlocksRaycasts(false);
  engine::UiTweens::Fade(*group, 0, duration);
}

void PopupGameStartSlides::FadeInAfter(engine::Ref<engine::CanvasGroup> group, float delay,
                                       float duration) {
  Tarvo::TarvoLibs::Utils::CoroutineManagerExtensions::StartCoroutine(
      FadeInLater(std::move(group), delay, duration));
}

IGameplayPopup& PopupGameStartSlides::Init(int pFrameIndex) {
  Owner().SetActive(false);
  frameIndex = pFrameIndex;
  return *this;
}

IGameplayPopup& PopupGameStartSlides::Show(OnClosed onClosed) {
  onClosed_ = std::move(onClosed);
  OpenAndScaleIn(*panel);
  PlayShowSound(0.1f);
  engine::Ref<PopupGameStartSlides> self(this);
  // The panel gets 0.1 s of real time to begin opening before slide 1 starts; the reference is
  // tested because the popup may be closed in between.
  Tarvo::TarvoLibs::Utils::WaitAndDoUtil::WaitAndDoRealtime(*this, 0.1f, [self] {
    if (self) self->ShowPanel1();
  });
  return *this;
}

void PopupGameStartSlides::ButtonStartLife_Clicked() {
  // A second press, or the back key after the button, stops here, so the continuation is not run
  // twice.
  if (HasEnded()) return;
  PopupGameStart::StoreAccepted(frameIndex);
  DestroyAndNotify(onClosed_);
}

void PopupGameStartSlides::Close() { ButtonStartLife_Clicked(); }

void PopupGameStartSlides::ShowPanel1() {
  engine::SceneObject* character = Character();
  // Only the height changes. The rise waits 0.5 s and takes 0.75 s, so it lands at 1.25 s, just as
  // the fade below ends.
  if (engine::SceneObject* place = PlaceHolders()[0]; character && place) {
    engine::Tweens::LocalMoveY(character->GetTransform(), place->GetTransform().LocalPosition().y,
                               kMoveSeconds)
        .SetDelay(0.5)
        .SetEase(engine::Ease::OutBack);
  }
  FadeIn(canvasGroup1.Get(), 1.25f);
}

void PopupGameStartSlides::MoveCharacterTo(int slide) {
  engine::SceneObject* character = Character();
  // Slides count from 1 and places from 0: slide 2 uses entry 1. Only 1 to 3 are valid, as the
  // index is not checked.
  engine::SceneObject* place = PlaceHolders()[static_cast<size_t>(slide - 1)];
  if (!character || !place) return;
  engine::Tweens::LocalMoveX(character->GetTransform(), place->GetTransform().LocalPosition().x,
                             kMoveSeconds)
      .SetEase(engine::Ease::OutBack);
}

void PopupGameStartSlides::Next1_Clicked() {
  FadeOut(canvasGroup1.Get(), animationTime);
  MoveCharacterTo(2);
  // With the default animationTime of 1.5 s, slide 2 starts to appear at 0.75 s, when the
  // character arrives and slide 1 is halfway through its fade.
  Invoke("ShowPanel2", kMoveSeconds);
}

void PopupGameStartSlides::ShowPanel2() { ShowSlide(2); }

void PopupGameStartSlides::Next2_Clicked() {
  FadeOutSlide(2);
  if (engine::SceneObject* character = Character()) {
    // Half a turn about Y mirrors the picture for slide 3. It does not reverse the move, which is
    // measured in the parent's space.
    character->GetTransform().SetLocalEulerAngles({0, 180, 0});
  }
  MoveCharacterTo(3);
  Invoke("ShowPanel3", kMoveSeconds);
}

void PopupGameStartSlides::ShowPanel3() { ShowSlide(3); }

// ShowSlide relies on this order for its delays, and every number other than 2 yields slide 3's
// groups.
std::array<engine::Ref<engine::CanvasGroup>, 5> PopupGameStartSlides::SlideGroups(int slide) const {
  if (slide == 2) {
    return {canvasGroup2, canvasGroupImage2, canvasGroupImage2CloudSmall, canvasGroupImage2CloudBig,
            canvasGroupImage2Think};
  }
  return {canvasGroup3, canvasGroupImage3, canvasGroupImage3CloudSmall, canvasGroupImage3CloudBig,
          canvasGroupImage3Think};
}

void PopupGameStartSlides::ShowSlide(int slide) {
  const auto groups = SlideGroups(slide);
  FadeIn(groups[0].Get(), animationTime);
  FadeIn(groups[1].Get(), animationTime);
  // Counted from the press of the next button, the small cloud starts at 0.75 + 0.3 = 1.05 s, the
  // big one at 1.35 s and the thought at 1.65 s.
  FadeInAfter(groups[2], 0.3f, animationTime);
  FadeInAfter(groups[3], 0.6f, animationTime);
  FadeInAfter(groups[4], 0.9f, animationTime);
}

void PopupGameStartSlides::FadeOutSlide(int slide) {
  for (const auto& group : SlideGroups(slide)) FadeOut(group.Get(), animationTime);
}

}  // namespace game

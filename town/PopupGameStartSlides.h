// PopupGameStartSlides is the animated introduction that opens a story the first time: slides of
// text and pictures that the player turns with their buttons, a character picture that moves from
// place to place between them, and a last slide with the start button. Accepting (the start
// button, or the back key on any slide) stores that the story's popup was seen and runs the
// continuation that starts the life. The first story's four-slide introduction and the other
// stories' three-slide one derive from it and name its character picture and places. Main thread
// only; the engine owns the popup, its parts belong to the template.
#pragma once

#include <array>
#include <boost/describe/class.hpp>

#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "story/popups/CloseablePopup.h"
#include "story/popups/IGameplayPopup.h"

namespace game {

class PopupGameStartSlides : public CloseablePopup, public IGameplayPopup {
 public:
  engine::Ref<engine::SceneObject> panel;
  // The pictures of slides 2 and 3 with their thought clouds (any may be missing), and the
  // slides' text-and-button groups.
  engine::Ref<engine::CanvasGroup> canvasGroupImage2, canvasGroupImage2CloudSmall,
      canvasGroupImage2CloudBig, canvasGroupImage2Think;
  engine::Ref<engine::CanvasGroup> canvasGroupImage3, canvasGroupImage3CloudSmall,
      canvasGroupImage3CloudBig, canvasGroupImage3Think;
  engine::Ref<engine::CanvasGroup> canvasGroup1, canvasGroup2, canvasGroup3;
  float animationTime = 1.5f;
  int frameIndex = 0;

  // Keeps the house and leaves the popup inactive.
  IGameplayPopup& Init(int pFrameIndex);
  IGameplayPopup& Show(OnClosed onClosed) override;
  void ButtonStartLife_Clicked();
  // The back key: accepts.
  void Close() override;
  void Next1_Clicked();
  void Next2_Clicked();
  void ShowPanel1();
  void ShowPanel2();
  void ShowPanel3();

  // Fades a group in (interactable, blocking taps) or out (neither), in scaled time; a missing
  // group is skipped. The delayed fade starts after `delay` seconds.
  static void FadeIn(engine::CanvasGroup* group, float duration);
  static void FadeOut(engine::CanvasGroup* group, float duration);
  static void FadeInAfter(engine::Ref<engine::CanvasGroup> group, float delay, float duration);

 protected:
  PopupGameStartSlides() = default;

  // The character picture of slides 1 to 3 and the places it moves to on slides 1, 2 and 3 (any
  // may be none), all children of the panel: the moves are in the panel's own space, so they
  // hold while the panel scales in.
  virtual engine::SceneObject* Character() const = 0;
  virtual std::array<engine::SceneObject*, 3> PlaceHolders() const = 0;

  // Fades out the five groups of slide 2 or 3.
  void FadeOutSlide(int slide);

 private:
  // Slide 2's or 3's groups: text and button, picture, small cloud, big cloud, thought.
  std::array<engine::Ref<engine::CanvasGroup>, 5> SlideGroups(int slide) const;
  // Fades in a slide's text and picture at once and its clouds and thought one by one.
  void ShowSlide(int slide);
  // Moves the character horizontally to the place of `slide`.
  void MoveCharacterTo(int slide);

  OnClosed onClosed_;

  // The members that scene and template documents set, each under its own name.
  BOOST_DESCRIBE_CLASS(PopupGameStartSlides, (CloseablePopup, IGameplayPopup),
                       (panel, canvasGroupImage2, canvasGroupImage2CloudSmall,
                        canvasGroupImage2CloudBig, canvasGroupImage2Think, canvasGroupImage3,
                        canvasGroupImage3CloudSmall, canvasGroupImage3CloudBig,
                        canvasGroupImage3Think, canvasGroup1, canvasGroup2, canvasGroup3),
                       (), ())
};

}  // namespace game

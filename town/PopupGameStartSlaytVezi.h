// PopupGameStartSlaytVezi is the first story's four-slide introduction: Vezi's picture rises into
// place, moves to the left and to the right of the two picture slides, and gives way to her
// second picture on the fourth slide, which holds the start button. Main thread only; the engine
// owns the popup, its parts belong to the template.
#pragma once

#include <array>
#include <boost/describe/class.hpp>

#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "town/PopupGameStartSlides.h"

namespace game {

class PopupGameStartSlaytVezi : public PopupGameStartSlides {
 public:
  engine::Ref<engine::SceneObject> transformVezi123;
  engine::Ref<engine::SceneObject> transformVezi4;
  engine::Ref<engine::SceneObject> placeHolderVezi1, placeHolderVezi2, placeHolderVezi3;
  engine::Ref<engine::CanvasGroup> canvasGroup4;

  void Next3_Clicked();
  void ShowPanel4();

 protected:
  engine::SceneObject* Character() const override { return transformVezi123.Get(); }
  std::array<engine::SceneObject*, 3> PlaceHolders() const override {
    return {placeHolderVezi1.Get(), placeHolderVezi2.Get(), placeHolderVezi3.Get()};
  }

  // The members that scene and template documents set, each under its own name.
  BOOST_DESCRIBE_CLASS(PopupGameStartSlaytVezi, (PopupGameStartSlides),
                       (transformVezi123, transformVezi4, placeHolderVezi1, placeHolderVezi2,
                        placeHolderVezi3, canvasGroup4),
                       (), ())
};

}  // namespace game

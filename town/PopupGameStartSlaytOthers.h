// PopupGameStartSlaytOthers is the three-slide introduction of the stories of houses 1 to 9 (one
// template per character): the character's picture rises into place and moves between the two
// picture slides; the third slide holds the start button. A template may leave out the clouds
// and thoughts of a slide. Main thread only; the engine owns the popup, its parts belong to the
// template.
#pragma once

#include <array>
#include <boost/describe/class.hpp>

#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "town/PopupGameStartSlides.h"

namespace game {

class PopupGameStartSlaytOthers : public PopupGameStartSlides {
 public:
  engine::Ref<engine::SceneObject> transformChar123;
  engine::Ref<engine::SceneObject> placeHolderChar1, placeHolderChar2, placeHolderChar3;

 protected:
  engine::SceneObject* Character() const override { return transformChar123.Get(); }
  std::array<engine::SceneObject*, 3> PlaceHolders() const override {
    return {placeHolderChar1.Get(), placeHolderChar2.Get(), placeHolderChar3.Get()};
  }

  // The members that scene and template documents set, each under its own name.
  BOOST_DESCRIBE_CLASS(PopupGameStartSlaytOthers, (PopupGameStartSlides),
                       (transformChar123, placeHolderChar1, placeHolderChar2, placeHolderChar3), (),
                       ())
};

}  // namespace game

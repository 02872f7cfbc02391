// PopupRateUs is the rating prompt: one to five stars and a submit button. Four or five stars
// send the player to the store page; every submission is recorded in the first of three slots of
// preferences ("last_rateus_gave_star_count_N", "last_rateus_life_number_N"), and a five-star
// rating or the third submission ends the prompting ("rate_us_shown"). The gameplay screen
// creates it for the popup queue. Main thread only; the engine owns the popup.
#pragma once

#include <boost/describe/class.hpp>
#include <vector>

#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "story/popups/CloseablePopup.h"
#include "story/popups/IGameplayPopup.h"

namespace game {

class PopupRateUs : public CloseablePopup, public IGameplayPopup {
 public:
  engine::Ref<engine::SceneObject> popUp;
  engine::Ref<engine::Button> submitButton;
  std::vector<engine::Ref<engine::Button>> stars;
  engine::Sprite starEmpty, starFull;
  int curStar = 0;

  IGameplayPopup& Init();
  IGameplayPopup& Show(OnClosed onClosed) override;
  void Close() override;

 private:
  void StarClicked(int index);
  void Submit();

  OnClosed onClosed_;
  bool closing_ = false;

  // The members that scene and template documents set, each under its own name.
  BOOST_DESCRIBE_CLASS(PopupRateUs, (CloseablePopup, IGameplayPopup),
                       (popUp, submitButton, stars, starEmpty, starFull), (), ())
};

}  // namespace game

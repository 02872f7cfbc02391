// TownObject is one piece of town furniture on the map (indexes 0 to 9). It unlocks when the
// star total reaches its threshold; locked, it shows a star progress bar, or a tap-to-unlock
// marker once enough stars are collected. A tap on it locked opens the missing-stars popup or
// unlocks it with the look chooser's first-unlock form (look 1 stored free); a tap on it unlocked
// opens the chooser's change form. The chosen look is the preference "TownObject_" + index (-1,
// absent, while locked). A behaviour of the town map; main thread only; the engine owns it, its
// images, templates and the menu's sprite tables belong to the scene.
#pragma once

#include <boost/describe/class.hpp>
#include <functional>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/document/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace game {

class PopupCollectMoreStar;
class PopupTownObjectSelectionPanel;

class TownObject : public engine::Behaviour {
 public:
  using Action = std::function<void()>;

  // Set in the scene.
  int objectIndex = -1;
  engine::Ref<engine::SceneObject> goImageHighlight;
  engine::Ref<engine::SceneObject> goImageActive;
  engine::Ref<engine::Image> imageActive;
  engine::Ref<engine::SceneObject> parentImageInactive;
  engine::Ref<engine::SceneObject> realImageInactive;
  std::vector<engine::Ref<engine::Image>> imageActiveExtras;
  engine::Ref<engine::SceneObject> tapToUnlock;
  engine::Ref<engine::SceneObject> hand;
  engine::Ref<engine::SceneObject> proggressBar;
  engine::Ref<engine::Label> textStar;
  engine::Ref<engine::Image> starProgressValue;
  engine::Template<PopupTownObjectSelectionPanel> popupSelectionPanel;
  engine::Template<PopupCollectMoreStar> popupCollectMoreStar;
  engine::Template<engine::SceneObject> animatorSmoke;
  // The star thresholds by object index.
  std::vector<int> starAmounts{2, 4, 7, 10, 13, 16, 19, 22, 26, 30};

  int ObjectIndex() const { return objectIndex; }
  engine::SceneObject* GoImageHighlight() const { return goImageHighlight.Get(); }
  engine::Image* GoImageActiveImage() const { return imageActive.Get(); }
  engine::SceneObject* GoRealImageInactive() const { return realImageInactive.Get(); }
  const std::vector<engine::Ref<engine::Image>>& ImageActiveExtras() const {
    return imageActiveExtras;
  }
  engine::Button* GoImageActiveButton() const;
  // -1 while locked, else the chosen look 0, 1 or 2. Writing stores and flushes it.
  int IndexBoughtedObject() const;
  void SetIndexBoughtedObject(int look);

  // The smaller of the star total and the threshold.
  int CalculateStarAmount() const;
  bool IsHavingEnoughStar() const;
  // The locked display: the bar with its count, or the tap-to-unlock marker.
  void SetProgressBar();
  // Shows look `look`'s sprites of the menu's tables on the main and extra images.
  void ShowLook(int look);

  void ButtonImageInactive_Clicked();
  void ButtonImageActive_Clicked();
  // The pointing hand pulses `loop` times (-1: without end), then hides; then `OnFinished`.
  void AnimateHand(int loop, Action OnFinished);

 protected:
  void Start() override;

 private:
  void Layout();
  // The threshold of this object.
  int Threshold() const;
  // Remembers the blocker, switches it on, slides the map to this object and, once there, puts
  // the blocker back and runs `then`.
  void SlideHere(Action then);
  void OpenChooser(bool isBought);

  int lookAtStart_ = -1;

  // The members that scene and template documents set, each under its own name.
  BOOST_DESCRIBE_CLASS(TownObject, (engine::Behaviour),
                       (objectIndex, goImageHighlight, goImageActive, imageActive,
                        parentImageInactive, realImageInactive, imageActiveExtras, tapToUnlock,
                        hand, proggressBar, textStar, starProgressValue, popupSelectionPanel,
                        popupCollectMoreStar, animatorSmoke, starAmounts),
                       (), ())
};

}  // namespace game

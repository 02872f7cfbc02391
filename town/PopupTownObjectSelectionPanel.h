// PopupTownObjectSelectionPanel is the look chooser of a town object: three looks to pick from,
// with the furniture's highlighted copy lifted above the popup's background while it is open. At
// a first unlock it stores look 1 at once and shows no prices; on an unlocked object a change of
// look costs 10 gems (too few leaves it open and silent) and keeping the look is free. Cancel and
// the back key put the pictures back and store nothing. The first closing of object 0's chooser
// moves the town on to the next story frame. Main thread only; the engine owns the popup, which
// destroys itself when closed; the object belongs to the scene.
#pragma once

#include <boost/describe/class.hpp>
#include <vector>

#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "story/popups/CloseablePopup.h"
#include "story/popups/IGameplayPopup.h"

namespace game {

class TownObject;

class PopupTownObjectSelectionPanel : public CloseablePopup, public IGameplayPopup {
 public:
  using Objects = std::vector<engine::Ref<engine::SceneObject>>;

  // Set in the template.
  engine::Ref<engine::SceneObject> panel;
  engine::Ref<engine::SceneObject> bgTransform;
  Objects selections;
  std::vector<engine::Ref<engine::Image>> imageFurnitures;
  Objects selectedFrames;
  Objects pricePanels;
  Objects gems;
  Objects ticks;

  engine::Ref<TownObject> townObject;
  engine::Ref<engine::SceneObject> transformHighlight;
  engine::Ref<engine::Image> imageHighlight;
  // The sprites shown when the chooser opened, put back by cancel.
  engine::Sprite oldSpriteActive;
  std::vector<engine::Sprite> oldExtraSpriteActive;
  engine::Ref<engine::Image> imageActive;
  engine::Ref<engine::Button> buttonActive;
  // Where the highlighted copy came from.
  engine::Ref<engine::SceneObject> parentFront;
  int siblingIndex = -1;
  bool statuActivate = true;
  // The look selected now; -1 after cancel.
  int selectedSelection = -1;

  // `isBought` false is the first unlock.
  IGameplayPopup& Init(TownObject& object, bool isBought);
  IGameplayPopup& Show(OnClosed onClosed) override;
  void ButtonSelection_Clicked(int selectionIndex);
  void ButtonOk_Clicked();
  void ButtonCancel_Clicked();
  // The back key: as cancel.
  void Close() override { ButtonCancel_Clicked(); }
  void CloseDefaultActions(bool isOncloseInvoke);

 private:
  void ShowSprites(const engine::Sprite& main, const std::vector<engine::Sprite>& extras);

  OnClosed onClosed_;
  bool isBought_ = false;

  // The members that scene and template documents set, each under its own name.
  BOOST_DESCRIBE_CLASS(PopupTownObjectSelectionPanel, (CloseablePopup, IGameplayPopup),
                       (panel, bgTransform, selections, imageFurnitures, selectedFrames,
                        pricePanels, gems, ticks),
                       (), ())
};

}  // namespace game

// PopupAddRemoveController runs the remove-ads and sale offers of the town menu. So far it holds
// the menu's remove-ads offer button (which the data manager hides when ads become removed), the
// remove-ads offer template the gameplay screen creates its offers from, and the test whether the
// sale window is open, which deletes an expired window first; the window's opening, the offer
// button and the sale popups come with the offer work. A single-instance behaviour of the town
// scene; main thread only.
#pragma once

#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/document/Template.h"
#include "foundation/SingletonBehaviour.h"
#include "services/PopupRemoveAds.h"

namespace game {

class PopupAddRemoveController
    : public Tarvo::TarvoLibs::Utils::SingletonBehaviour<PopupAddRemoveController> {
 public:
  // Set in the scene.
  engine::Ref<engine::SceneObject> offerButtonRemoveAds;
  engine::Template<PopupRemoveAds> popupRemoveAds;

  // Whether the sale window ("popupOfferIsActive", its local end time) is open.
  static bool IsOpenOffer4RemoveAds();

 private:
  // Deletes a window whose end time has passed or cannot be read.
  static void CheckOnSaleTimeIsOver();
};

}  // namespace game

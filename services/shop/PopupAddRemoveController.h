// PopupAddRemoveController runs the remove-ads and sale offers of the town menu: the sale window
// of 3 hours ("popupOfferIsActive", its local end time), opened on every second eligible menu
// visit and shared by the remove-ads and the two bundle sales; the menu's offer button with its
// countdown; the bundle sale popup queued once per launch, alternating between the mayor's-choice
// and the good-choice bundle; and the remove-ads offer popup the offer button and the gameplay
// screen create. A single-instance behaviour of the town scene; main thread only; the engine
// owns it, its button and templates belong to the scene.
#pragma once

#include <boost/describe/class.hpp>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"
#include "engine/document/Template.h"
#include "foundation/SingletonBehaviour.h"
#include "services/shop/PopupRemoveAds.h"
#include "services/shop/RemoveAddsTimerScript.h"

namespace game {

class PopupAddRemoveController
    : public Tarvo::TarvoLibs::Utils::SingletonBehaviour<PopupAddRemoveController> {
 public:
  // The preference that holds the open window's end time.
  static constexpr const char* kOfferKey = "popupOfferIsActive";

  // Set in the scene.
  engine::Ref<engine::SceneObject> offerButtonRemoveAds;
  engine::Ref<RemoveAddsTimerScript> timerText;
  engine::Template<PopupRemoveAds> popupRemoveAds;
  engine::Template<PopupRemoveAds> offerPopupSaleGood;
  engine::Template<PopupRemoveAds> offerPopupSaleMayor;

  // The menu visit: opens a window when due, lays out the offer button, queues the launch's
  // bundle sale popup; then one frame and it ends. The navigation starts it on the routine host.
  engine::Routine ControlOfferPopups();
  // Whether the sale window is open; an ended window is deleted first.
  static bool IsOpenOffer4RemoveAds();
  // The same window and answer as IsOpenOffer4RemoveAds.
  static bool IsOpenOffer4GoodMayorPack();
  // The menu's offer button is due: ads not removed, a window open, an interstitial seen.
  static bool ShowsOfferButton();
  // The offer button: the remove-ads offer popup, in the sale layout while a window is open.
  void OpenPopupRemoveAds_Clicked();

 private:
  static void CreateRemoveAdsOfferIfPossible();
  // Deletes a window whose end time has passed or cannot be read.
  static void CheckOnSaleTimeIsOver();

  // The members that scene and template documents set, each under its own name.
  BOOST_DESCRIBE_CLASS(PopupAddRemoveController,
                       (Tarvo::TarvoLibs::Utils::SingletonBehaviour<PopupAddRemoveController>),
                       (offerButtonRemoveAds, timerText, popupRemoveAds, offerPopupSaleGood,
                        offerPopupSaleMayor),
                       (), ())
};

}  // namespace game

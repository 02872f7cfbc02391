// ShopManager is the shop panel of the town screen: it slides in and out when the navigation
// opens or leaves the shop, lays out the regular or the sale versions of the remove-ads and
// bundle buttons when it is created, and grants what a purchase bought (gems with their fly-in,
// free boosters, the removal of ads), each purchase with its analytics event; the purchase
// buttons' deliveries are bound to the grant handlers in the scene, and the shop hands the store's
// deliveries to them every frame. It also offers 25 gems for a
// rewarded ad, and leaving the shop without that ad opens the gems-for-ad popup.
// A single-instance behaviour of the town scene; main thread only; the engine owns it, its
// elements belong to the scene.
#pragma once

#include <boost/describe/class.hpp>

#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "foundation/SingletonBehaviour.h"
#include "services/analytics/FirebaseEventKeys.h"
#include "services/shop/StoreDeliveries.h"

namespace game {

class AdPopup;
class RemoveAddsTimerScript;

class ShopManager : public Tarvo::TarvoLibs::Utils::SingletonBehaviour<ShopManager> {
 public:
  // Set in the scene.
  engine::Ref<engine::Image> topBluredImage;
  engine::Ref<engine::SceneObject> mainContainer;
  engine::Ref<engine::Button> removeAdsButton, goodChoiceButton, mayorChoiceButton;
  engine::Ref<engine::Button> buttonYesOfferedRemoveAds, buttonYesOfferedGoodChoice,
      buttonYesOfferedMayorChoice;
  engine::Ref<RemoveAddsTimerScript> timerTextRemoveAds, timerTextGoodChoice, timerTextMayorChoice;
  engine::Ref<AdPopup> adPopup;

  // Set when the shop's gem ad starts; read and cleared when the shop closes.
  bool watchedAd = false;

  // The slide-in, after the navigation has activated the shop panel.
  void AnimateAndShow();
  // The slide-out, when the navigation leaves the shop; the gems-for-ad popup unless the gem ad
  // was watched.
  void CloseElements();
  // The regular remove-ads button can be pressed only while ads are not removed.
  void UpdateRemoveAdsButtonInteractable();

  // Purchase grants.
  void OnGemPurhcased(int amount);
  void OnRemoveAdsPurchased();
  void OnRemoveAdsPurchasedByOffer();
  void OnStarterChoicePurchased();
  void OnGoodChoicePurchased();
  void OnGoodChoicePurchasedByOffer();
  void OnMayorChoicePurchased();
  void OnMayorChoicePurchasedByOffer();
  void OnSuperChoicePurchased();
  void OnMegaChoicePurchased();

  // A rewarded ad for 25 gems.
  void WatchGemAd();
  // 50 gems at once, for testing.
  void ButtonTest_AddGem_Clicked();

  // Nine gems fly from the middle of the screen to the gem counter.
  static void FlyGemsFromMiddle();
  // Ends a running sale, hides the offer button and removes the ads; no analytics event.
  static void RemoveAds();

 protected:
  void Awake() override;
  void Update() override;

 private:
  // The analytics event, then gems, free boosters of each kind and the removal of ads.
  static void Grant(FirebaseEventKeys event, int gems, int boosters, bool removeAds);
  static void GemPurchased(int amount);
  static void GiveFreeBoosters(int amount);
  // The sale button with its countdown while a sale runs, the regular button otherwise.
  static void LayOut(bool onSale, engine::Button* regular, engine::Button* sale,
                     RemoveAddsTimerScript* timer);

  StoreDeliveries deliveries_;

  // The members that scene and template documents set, each under its own name.
  BOOST_DESCRIBE_CLASS(ShopManager, (Tarvo::TarvoLibs::Utils::SingletonBehaviour<ShopManager>),
                       (topBluredImage, mainContainer, removeAdsButton, goodChoiceButton,
                        mayorChoiceButton, buttonYesOfferedRemoveAds, buttonYesOfferedGoodChoice,
                        buttonYesOfferedMayorChoice, timerTextRemoveAds, timerTextGoodChoice,
                        timerTextMayorChoice, adPopup),
                       (), ())
};

}  // namespace game

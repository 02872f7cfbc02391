/*
 * Decides on each menu visit whether a sale window opens, whether the offer button shows and
 * whether a bundle popup is queued. All of that state lives in preferences, so it outlasts the
 * scene and the process. Each question about the window goes through IsOpenOffer4RemoveAds, which
 * deletes an expired one first, so asking can change the stored state.
 */
#include "services/shop/PopupAddRemoveController.h"

#include <chrono>
#include <string>

#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "services/shop/OfferTime.h"
#include "story/data/DataManagerNEW.h"
#include "story/popups/PopupManager.h"

namespace game {
namespace {

constexpr const char* kVisitsKey = "DENEMEPOPUPADDREMOVEOFFER";
constexpr const char* kLastSaleKey = "LastShownOfferPopup";
constexpr const char* kLaunchKey = "GameAlreadyOpened";
constexpr const char* kFirstInterstitialKey = "IsFirstInterstitialShowed";
constexpr auto kWindowLength = std::chrono::hours(3);

// A popup of `popupTemplate` under the popup layer, configured.
IGameplayPopup& CreateOffer(const engine::Template<PopupRemoveAds>& popupTemplate,
                            bool isOfferPopup) {
  return popupTemplate.Instantiate(PopupManager::instance()->resultPopupParent.Get())
      .Init(isOfferPopup);
}

}  // namespace

void PopupAddRemoveController::CheckOnSaleTimeIsOver() {
  if (!engine::Prefs::HasKey(kOfferKey)) return;
  // An end time equal to now already counts as over. An unreadable text parses to year 1 and is
  // deleted the same way.
  if (OfferTime::Parse(engine::Prefs::GetString(kOfferKey)) - OfferTime::Now() <=
      std::chrono::microseconds::zero()) {
    engine::Prefs::DeleteKey(kOfferKey);
  }
}

bool PopupAddRemoveController::IsOpenOffer4RemoveAds() {
  CheckOnSaleTimeIsOver();
  return engine::Prefs::HasKey(kOfferKey);
}

bool PopupAddRemoveController::IsOpenOffer4GoodMayorPack() { return IsOpenOffer4RemoveAds(); }

bool PopupAddRemoveController::ShowsOfferButton() {
  return !DataManagerNEW::AdsRemoved() && IsOpenOffer4RemoveAds() &&
         engine::Prefs::HasKey(kFirstInterstitialKey);
}

void PopupAddRemoveController::CreateRemoveAdsOfferIfPossible() {
  // Visits made while a window is open, or after ads were removed, are not counted.
  if (DataManagerNEW::AdsRemoved() || IsOpenOffer4RemoveAds()) return;
  const int visits = engine::Prefs::GetInt(kVisitsKey, 0);
  // The count is read before it is raised: 0 opens a window, 1 does not, 2 opens the next.
  if (visits % 2 == 0) {
    engine::Prefs::SetString(
        kOfferKey, OfferTime::Format(engine::Engine::Current().Wall().LocalNow() + kWindowLength));
  }
  engine::Prefs::SetInt(kVisitsKey, visits + 1);
}

engine::Routine PopupAddRemoveController::ControlOfferPopups() {
  // Must come first, so that a window opened by this visit already shows the button and sets the
  // layout of the popup below.
  CreateRemoveAdsOfferIfPossible();
  if (ShowsOfferButton()) {
    offerButtonRemoveAds->SetActive(true);
    timerText->CheckOffer("");
  } else {
    offerButtonRemoveAds->SetActive(false);
  }
  if (!engine::Prefs::HasKey(kLaunchKey) && !DataManagerNEW::AdsRemoved() &&
      engine::Prefs::HasKey(kFirstInterstitialKey)) {
    // A missing key reads as 0, so the mayor bundle comes first and stores 1; the good bundle
    // follows and stores 0.
    const bool goodNext = engine::Prefs::GetInt(kLastSaleKey, 0) == 1;
    IGameplayPopup& sale = CreateOffer(goodNext ? offerPopupSaleGood : offerPopupSaleMayor,
                                       IsOpenOffer4GoodMayorPack());
    engine::Prefs::SetInt(kLastSaleKey, goodNext ? 0 : 1);
    engine::Prefs::Save();
    PopupManager::instance()->AddPopupQueue(sale, PopupManager::PopupType::OfferSaleGoodMayor);
  }
  // Set even when no popup was queued, so an interstitial first seen later does not bring the
  // popup on the next visit while this key remains.
  engine::Prefs::SetInt(kLaunchKey, 1);
  co_await engine::NextFrame();
}

void PopupAddRemoveController::OpenPopupRemoveAds_Clicked() {
  // Init leaves the new popup inactive; it appears when its Show is called.
  PopupManager::instance()->AddPopupQueue(CreateOffer(popupRemoveAds, IsOpenOffer4RemoveAds()),
                                          PopupManager::PopupType::OfferRemoveAds);
}

}  // namespace game

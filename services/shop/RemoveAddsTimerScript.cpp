/*
 * Counts a sale down on a label and puts the regular layout back at zero. CheckOffer is the entry:
 * with the window open it starts UpdateBottomText on the stored offer time, otherwise it blanks
 * and hides the label. The routine rewrites the text about once a second and ends in TimeIsOver,
 * which swaps the two element lists. countdown_ is the link between calls, letting a new
 * CheckOffer stop the routine of the previous one.
 */
#include "services/shop/RemoveAddsTimerScript.h"

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "foundation/CoroutineManagerExtensions.h"
#include "services/shop/OfferTime.h"
#include "services/shop/PopupAddRemoveController.h"

namespace game {

// RemoveAds leaves the switch and shares the final return with values outside the enum, so the
// result is never empty.
std::string RemoveAddsTimerScript::ProductId(OfferType offerType) {
  switch (offerType) {
    case OfferType::SaleGoodPack:
      return "com.vadavazavov.vantora2.pack6";
    case OfferType::SaleMayorPack:
      return "com.vadavazavov.vantora2.pack7";
    case OfferType::RemoveAds:
      break;
  }
  return "com.vadavazavov.vantora2.removeads";
}

void RemoveAddsTimerScript::CheckOffer(const std::string& preTextTimer) {
  using Tarvo::TarvoLibs::Utils::CoroutineManagerExtensions;
  // A second countdown would write the label too and switch the layout once more at the end.
  if (countdown_.IsRunning()) CoroutineManagerExtensions::StopCoroutine(countdown_);
  if (PopupAddRemoveController::IsOpenOffer4RemoveAds()) {
    Owner().SetActive(true);
    timeText->Owner().SetActive(true);
    countdown_ = CoroutineManagerExtensions::StartCoroutine(
        UpdateBottomText(engine::Ref<RemoveAddsTimerScript>(this), preTextTimer,
                         engine::Prefs::GetString(PopupAddRemoveController::kOfferKey)));
    return;
  }
  timeText->SetText("");
  timeText->Owner().SetActive(false);
  Owner().SetActive(false);
}

// The parameters are values because a coroutine outlives the call that starts it: references to
// CheckOffer's arguments would dangle after the first wait.
engine::Routine RemoveAddsTimerScript::UpdateBottomText(engine::Ref<RemoveAddsTimerScript> self,
                                                        std::string preTextTimer,
                                                        std::string startTimeOfOffer) {
  const OfferTime::TimePoint end = OfferTime::Parse(startTimeOfOffer);
  auto left = end - OfferTime::Now();
  // A sale already over on entry skips the loop and goes straight to TimeIsOver. self is tested
  // again after each wait, since the label can be destroyed during that second.
  while (left.count() > 0) {
    if (!self) co_return;
    left = end - OfferTime::Now();
    self->timeText->SetText(preTextTimer + OfferTime::FormatLeft(left));
    // A clock on screen: it keeps no work pending.
    co_await engine::InBackground(engine::WaitSeconds(1));
  }
  if (self) self->TimeIsOver();
}

void RemoveAddsTimerScript::TimeIsOver() {
  engine::Log::Info("Time is over");
  try {
    for (const auto& element : parentElementsMakeInvisible) element->SetActive(false);
    for (const auto& element : parentElementsMakeVisible) element->SetActive(true);
    Owner().SetActive(false);
  } catch (const std::exception&) {
    // An element that is gone ends the switch; the label has nothing left to show.
  }
}

}  // namespace game

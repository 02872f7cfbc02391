// RemoveAddsTimerScript is the countdown label of a sale: while the sale window is open it shows
// the time left after a prefix, once a second, and when the window closes it switches its
// screen elements back to the regular layout (hides one list, shows the other, then its own
// object). Its offerType also names the product whose regular price an offer popup shows. The
// countdown runs on the routine host and ends with the label; a label runs one at a time. Main
// thread only; the engine owns it, its elements belong to the scene.
#pragma once

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/ui/Label.h"

namespace game {

class RemoveAddsTimerScript : public engine::Behaviour {
 public:
  enum class OfferType { RemoveAds = 0, SaleGoodPack = 1, SaleMayorPack = 2 };
  BOOST_DESCRIBE_NESTED_ENUM(OfferType, RemoveAds, SaleGoodPack, SaleMayorPack)

  // Set in the scene.
  engine::Ref<engine::Label> timeText;
  std::vector<engine::Ref<engine::SceneObject>> parentElementsMakeInvisible;
  std::vector<engine::Ref<engine::SceneObject>> parentElementsMakeVisible;
  OfferType offerType = OfferType::RemoveAds;

  // The store product of an offer type.
  static std::string ProductId(OfferType offerType);

  // Starts a countdown with `preTextTimer` before the time while a window is open, in place of
  // the label's earlier one; hides the label otherwise.
  void CheckOffer(const std::string& preTextTimer);

 private:
  static engine::Routine UpdateBottomText(engine::Ref<RemoveAddsTimerScript> self,
                                          std::string preTextTimer, std::string startTimeOfOffer);
  void TimeIsOver();

  engine::RoutineHandle countdown_;

  // The members that scene and template documents set, each under its own name.
  BOOST_DESCRIBE_CLASS(RemoveAddsTimerScript, (engine::Behaviour),
                       (timeText, parentElementsMakeInvisible, parentElementsMakeVisible,
                        offerType),
                       (), ())
};

}  // namespace game

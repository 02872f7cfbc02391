// CodelessIAPButton is the purchasing SDK's codeless button, placed beside a Button: a tap buys
// its product, or restores the account's purchases for a restore button. The game hands a
// delivery of its product to one of its buttons, shown or not, whose onPurchaseComplete handlers
// grant it; a purchase that does not go through raises onPurchaseFailed on the button that asked.
// Main thread only; owned by its object.
#pragma once

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/BoundCall.h"

namespace platform::store {

class CodelessIAPButton : public engine::Behaviour {
 public:
  enum class ButtonType { Purchase = 0, Restore = 1 };
  BOOST_DESCRIBE_NESTED_ENUM(ButtonType, Purchase, Restore)

  // Set in the scene.
  std::string productId;
  ButtonType buttonType = ButtonType::Purchase;
  std::vector<engine::BoundCall> onPurchaseComplete;
  std::vector<engine::BoundCall> onPurchaseFailed;

  // What a tap does.
  void PurchaseProduct();
  // Raises onPurchaseComplete; false (logged) when a handler failed or its target is gone, so
  // the delivery is not yet granted.
  bool CompletePurchase();

 protected:
  void Awake() override;

  // The members that scene and template documents set, each under its own name.
  BOOST_DESCRIBE_CLASS(CodelessIAPButton, (engine::Behaviour),
                       (productId, buttonType, onPurchaseComplete, onPurchaseFailed), (), ())
};

}  // namespace platform::store

// CodelessIAPButton is the purchasing SDK's codeless button, placed beside a Button: a tap buys
// its product, or restores the account's purchases for a restore button. A delivery of its
// product (a purchase just made, one left from an earlier run, or a restore) is taken by the
// first such button that is active, once, and raises its onPurchaseComplete handlers; a purchase
// that does not go through raises onPurchaseFailed on the button that asked. Main thread only;
// owned by its object.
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

 protected:
  void Awake() override;
  // Takes a waiting delivery of the product.
  void Update() override;

 private:
  void Raise(const std::vector<engine::BoundCall>& handlers);

  // The members that scene and template documents set, each under its own name.
  BOOST_DESCRIBE_CLASS(CodelessIAPButton, (engine::Behaviour),
                       (productId, buttonType, onPurchaseComplete, onPurchaseFailed), (), ())
};

}  // namespace platform::store

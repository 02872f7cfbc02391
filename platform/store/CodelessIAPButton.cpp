/*
 * Passes a tap on to the store and runs the handlers bound in the scene when a purchase fails or
 * is delivered. Success does not come back through PurchaseProduct: the game calls
 * CompletePurchase for it.
 */
#include "platform/store/CodelessIAPButton.h"

#include "engine/CallbackBoundary.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "platform/store/StoreSdk.h"

namespace platform::store {

void CodelessIAPButton::Awake() {
  if (auto* button = Owner().GetComponent<engine::Button>()) {
    button->AddListener([this] { PurchaseProduct(); });
  }
}

void CodelessIAPButton::PurchaseProduct() {
  if (buttonType == ButtonType::Restore) {
    StoreSdk::RestorePurchases();
    return;
  }
  // The answer can come after the button is gone, when a bare `this` would dangle.
  engine::Ref<CodelessIAPButton> self(this);
  StoreSdk::InitiatePurchase(productId, [self](PurchaseFailureReason) {
    if (!self) return;
    const auto calls = self->onPurchaseFailed;
    for (const engine::BoundCall& call : calls) {
      engine::CallGuarded(call,
                          [&] { return call.operation + " bound to '" + self->OwnerPath() + "'"; });
    }
  });
}

bool CodelessIAPButton::CompletePurchase() {
  // A copy, so a handler may change the list during the loop.
  const auto calls = onPurchaseComplete;
  for (const engine::BoundCall& call : calls) {
    const std::string what = call.operation + " bound to '" + OwnerPath() + "'";
    if (!call.target) {
      engine::Log::Error(what + " has no target");
      // The first failure ends the loop, so a repeated delivery runs the handlers before it again.
      return false;
    }
    engine::CallbackScope scope;
    try {
      call();
    } catch (...) {
      engine::Log::Error(what + " failed: " + engine::DescribeCurrentException());
      return false;
    }
  }
  engine::Log::Info("Purchase of " + productId + " delivered to " + OwnerPath());
  return true;
}

}  // namespace platform::store

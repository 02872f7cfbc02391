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
  engine::Ref<CodelessIAPButton> self(this);
  StoreSdk::InitiatePurchase(productId, [self](PurchaseFailureReason) {
    if (self) self->Raise(self->onPurchaseFailed);
  });
}

void CodelessIAPButton::Update() {
  if (buttonType != ButtonType::Purchase || productId.empty()) return;
  if (!StoreSdk::TakeDelivery(productId)) return;
  engine::Log::Info("Purchase of " + productId + " delivered to " + OwnerPath());
  Raise(onPurchaseComplete);
}

void CodelessIAPButton::Raise(const std::vector<engine::BoundCall>& handlers) {
  const auto calls = handlers;
  for (const engine::BoundCall& call : calls) {
    engine::CallGuarded(call, [&] { return call.operation + " bound to '" + OwnerPath() + "'"; });
  }
}

}  // namespace platform::store

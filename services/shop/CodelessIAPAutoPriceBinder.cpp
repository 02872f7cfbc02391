/*
 * Polls the store from a routine and copies its prices into the labels of the buttons collected in
 * Awake. OnEnable resets the labels and starts Bind, which calls TryBind until it reports success
 * or the time is used up.
 */
#include "services/shop/CodelessIAPAutoPriceBinder.h"

#include "engine/SceneObject.h"
#include "platform/store/StoreSdk.h"
#include "services/shop/IAPPriceLabel.h"

namespace game {

using platform::store::CodelessIAPButton;
using platform::store::StoreSdk;

void CodelessIAPAutoPriceBinder::Awake() {
  for (CodelessIAPButton* button : Owner().GetComponentsInChildren<CodelessIAPButton>(true)) {
    _buttons.emplace_back(button);
  }
}

void CodelessIAPAutoPriceBinder::OnEnable() {
  SetAll(loadingText);
  StartRoutine(Bind());
}

IAPPriceLabel* CodelessIAPAutoPriceBinder::LabelOf(CodelessIAPButton& button) {
  // Inactive labels count too, and only the first one found is used.
  auto labels = button.Owner().GetComponentsInChildren<IAPPriceLabel>(true);
  return labels.empty() ? nullptr : labels.front();
}

void CodelessIAPAutoPriceBinder::SetAll(const std::string& text) {
  for (const auto& button : _buttons) {
    if (!button) continue;
    if (IAPPriceLabel* label = LabelOf(*button)) label->SetText(text);
  }
}

engine::Routine CodelessIAPAutoPriceBinder::Bind() {
  float elapsed = 0;
  while (true) {
    // Counts the waits asked for, not measured time. With 0.5 and 15, tries happen at 0 to 14.5,
    // thirty in all, and the next pass writes the unavailable text.
    if (elapsed >= timeout) {
      SetAll(unavailableText);
      co_return;
    }
    if (TryBind()) co_return;
    elapsed += retryInterval;
    co_await engine::WaitSeconds(retryInterval);
  }
}

bool CodelessIAPAutoPriceBinder::TryBind() {
  const StoreSdk::Listener* store = StoreSdk::StoreListener();
  // Having no buttons counts as failure too, so the routine then runs on to its time-out.
  if (!store || _buttons.empty()) return false;
  bool bound = false;
  for (const auto& button : _buttons) {
    if (!button || button->productId.empty()) continue;
    IAPPriceLabel* label = LabelOf(*button);
    if (!label) continue;
    const platform::store::Product* product = store->GetProduct(button->productId);
    if (product && !product->metadata.localizedPriceString.empty()) {
      label->SetText(product->metadata.localizedPriceString);
      bound = true;
    }
  }
  return bound;
}

}  // namespace game

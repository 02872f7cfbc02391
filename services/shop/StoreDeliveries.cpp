/*
 * Turns waiting store deliveries into grants and confirms them. For each delivery Process goes
 * through a fixed order: grant, record the transaction id, save the preferences, confirm. Grant
 * sends a restored entitlement to ShopManager::RemoveAds and a purchase to a store button found by
 * ButtonOf. Ids in stalled_ are skipped for as long as this object lives.
 */
#include "services/shop/StoreDeliveries.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "platform/store/CodelessIAPButton.h"
#include "platform/store/StoreSdk.h"
#include "services/shop/ShopManager.h"

namespace game {
namespace {

using platform::store::CodelessIAPButton;
using platform::store::StoreSdk;

constexpr size_t kGrantedKept = 64;

// Reads the comma-separated list; a missing or empty preference gives no ids, and empty pieces are
// dropped. An id must not contain a comma, or it would come back as two.
std::vector<std::string> Granted() {
  std::vector<std::string> ids;
  std::istringstream text(engine::Prefs::GetString(StoreDeliveries::kGrantedKey));
  for (std::string id; std::getline(text, id, ',');) {
    if (!id.empty()) ids.push_back(id);
  }
  return ids;
}

void SetGranted(const std::vector<std::string>& ids) {
  std::string text;
  for (const std::string& id : ids) text += (text.empty() ? "" : ",") + id;
  engine::Prefs::SetString(StoreDeliveries::kGrantedKey, text);
}

// A button of the product, the shown ones first; none when no scene holds one.
CodelessIAPButton* ButtonOf(const std::string& productId) {
  CodelessIAPButton* hidden = nullptr;
  for (CodelessIAPButton* button : engine::Engine::Current().FindAll<CodelessIAPButton>(true)) {
    if (button->buttonType != CodelessIAPButton::ButtonType::Purchase ||
        button->productId != productId) {
      continue;
    }
    // A shown button wins at once; the first hidden one is kept as the fallback, since a delivery
    // can arrive while the shop is closed.
    if (button->Owner().ActiveInHierarchy()) return button;
    if (!hidden) hidden = button;
  }
  return hidden;
}

// False when the delivery is not granted (yet).
bool Grant(const StoreSdk::Delivery& delivery) {
  const std::string& id = delivery.product.id;
  if (delivery.restored) {
    if (delivery.product.entitlement != StoreDeliveries::kNoAds) {
      engine::Log::Error("A restored purchase of " + id + " gives the unknown entitlement \"" +
                         delivery.product.entitlement + "\"");
      return false;
    }
    ShopManager::RemoveAds();
    engine::Log::Info("Purchase of " + id + " restored");
    return true;
  }
  CodelessIAPButton* button = ButtonOf(id);
  // Without a button the delivery waits for the shop's scene.
  return button && button->CompletePurchase();
}

}  // namespace

void StoreDeliveries::Process() {
  const std::vector<StoreSdk::Delivery> deliveries = StoreSdk::Deliveries();
  // Runs every frame, so the idle case leaves before the stored list is read and parsed.
  if (deliveries.empty()) return;
  std::vector<std::string> granted = Granted();
  for (const StoreSdk::Delivery& delivery : deliveries) {
    const std::string& tx = delivery.transactionId;
    if (stalled_.count(tx)) continue;
    const bool known = std::find(granted.begin(), granted.end(), tx) != granted.end();
    // A known id was granted earlier but not confirmed, for example after a crash between Save and
    // ConfirmDelivery. It skips the grant and is only saved and confirmed.
    if (!known) {
      if (!Grant(delivery)) {
        // A purchase whose product has no button yet is not stalled: it is tried again next frame
        // until a scene brings one.
        if (ButtonOf(delivery.product.id) || delivery.restored) {
          engine::Log::Error("The delivery " + tx + " of " + delivery.product.id +
                             " is not granted; it waits for the next start");
          stalled_.insert(tx);
        }
        continue;
      }
      granted.push_back(tx);
      // Recorded before the save, so that the grant and its id reach the file together.
      SetGranted(granted);
    }
    if (!engine::Prefs::Save()) {
      engine::Log::Error("The grant of delivery " + tx + " is not saved; it is not confirmed");
      stalled_.insert(tx);
      continue;
    }
    StoreSdk::ConfirmDelivery(tx);
  }
  // The id stays after the confirmation, in case the store did not keep it; the oldest go.
  if (granted.size() > kGrantedKept) {
    // With 65 ids the first, oldest one is dropped and 64 remain.
    granted.erase(granted.begin(), granted.end() - kGrantedKept);
    SetGranted(granted);
  }
}

}  // namespace game

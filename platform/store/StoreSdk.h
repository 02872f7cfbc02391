// StoreSdk stands in for the in-app purchasing SDK and the store behind it. It starts when an
// engine has loaded its first scene: the catalogue (the resource named by "store_catalog", its
// prices replaced by those of "store_prices") is read at once, and the shared store listener exists
// "store_start_seconds" of real time later, or never when "store_available" is false. A purchase
// asks the player in a confirmation dialog when the program has a window (AskPlayer) and otherwise
// answers after a moment as "store_purchase_answer" says: confirm, cancel or fail. A product bought
// becomes a delivery with its own transaction id that waits in the player's store account, kept in
// a file with the products whose entitlement is owned, until the game confirms it after granting
// it; a restore makes one restored delivery per entitlement owned. An account file that cannot be
// read is moved aside ("<file>.damaged") and the account starts empty. Main thread only; the state
// is process-wide and the dialog belongs to the engine.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/Product.h"

namespace engine {
class Settings;
}

namespace platform::store {

class StoreSdk {
 public:
  // The started store's catalogue, as the shared store listener answers for it.
  class Listener {
   public:
    // None for an identifier the catalogue does not hold.
    const Product* GetProduct(std::string_view id) const;

   private:
    friend class StoreSdk;
    std::vector<Product> products_;
  };
  using OnFailed = std::function<void(PurchaseFailureReason reason)>;
  // A purchase, or an owned entitlement brought back by a restore, waiting to be granted.
  struct Delivery {
    std::string transactionId;
    Product product;
    bool restored = false;
  };

  static void DefineSettings(engine::Settings& settings);

  // Starts the store unless it has started before.
  static void Initialize();
  // None until the store has started.
  static const Listener* StoreListener();

  // Buys `productId`: when it goes through, its delivery waits for a button of the product;
  // otherwise `onFailed` (may be none) runs with the reason, now or when the store answers.
  static void InitiatePurchase(const std::string& productId, OnFailed onFailed);
  // Makes a restored delivery of every entitlement the account owns (none twice); false when
  // the store has not started.
  static bool RestorePurchases();
  // The deliveries waiting in the account, oldest first; none before the store has started.
  static std::vector<Delivery> Deliveries();
  // Takes the delivery out of the account once the game has granted it; an unknown id does
  // nothing.
  static void ConfirmDelivery(std::string_view transactionId);

  // Whether a purchase asks the player in a dialog; set by a program with a window.
  static void AskPlayer(bool ask);
  // Back to a store that has not started, for tests (the account file stays).
  static void Reset();
};

}  // namespace platform::store

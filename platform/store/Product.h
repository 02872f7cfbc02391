// Product is what the stand-in store knows of one product of its catalogue: the identifier, the
// kind (a consumable is used up when it is delivered; a non-consumable stays owned by the
// player's store account and comes back on a restore) and the metadata the store reports, with
// the price text in the player's currency. PurchaseFailureReason says why a purchase did not go
// through. Plain values; any thread.
#pragma once

#include <boost/describe/enum.hpp>
#include <string>

namespace platform::store {

enum class ProductType { Consumable = 0, NonConsumable = 1 };
BOOST_DESCRIBE_ENUM(ProductType, Consumable, NonConsumable)

struct ProductMetadata {
  std::string localizedTitle;
  // "" when the store has no price for the product.
  std::string localizedPriceString;
};

struct Product {
  std::string id;
  ProductType type = ProductType::Consumable;
  ProductMetadata metadata;
  // What the account keeps owned and a restore brings back; "" for nothing lasting.
  std::string entitlement;
};

enum class PurchaseFailureReason {
  PurchasingUnavailable = 0,
  ExistingPurchasePending = 1,
  ProductUnavailable = 2,
  UserCancelled = 3,
  PaymentDeclined = 4,
};
BOOST_DESCRIBE_ENUM(PurchaseFailureReason, PurchasingUnavailable, ExistingPurchasePending,
                    ProductUnavailable, UserCancelled, PaymentDeclined)

}  // namespace platform::store

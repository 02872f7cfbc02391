// StoreDeliveries is the one path by which the store's deliveries become grants: a purchase goes
// to the grant handlers of one of its product's purchase buttons, shown or not, and a restored
// entitlement is granted without a purchase event. A delivery is confirmed to the store only
// after its grant has reached the preference file, and the transactions already granted are kept
// there, so a delivery left unconfirmed by a crash is confirmed without a second grant. Main
// thread only; the shop owns one and runs it every frame.
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace game {

class StoreDeliveries {
 public:
  // The entitlement of the removal of ads, as the store's catalogue names it.
  static constexpr std::string_view kNoAds = "no_ads";
  // The preference of the transactions granted lately, newest last.
  static constexpr const char* kGrantedKey = "store.grantedTransactions";

  // Grants and confirms what the store has waiting; a delivery whose grant failed waits for the
  // next start.
  void Process();

 private:
  // Transactions whose grant failed: retried by the next shop, so a grant that throws does not
  // throw every frame.
  std::set<std::string> stalled_;
};

}  // namespace game

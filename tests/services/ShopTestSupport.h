// The shop tests' fixture: the game's main scene (see GameplayTest) with the shop opened as the
// navigation opens it, purchases made by tapping the shop's buttons and answered by the stand-in
// store, and store settings that go back to their defaults after the test. Main thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "services/shop/ShopManager.h"
#include "tests/support/game/GameplayTest.h"

namespace shoptest {

class ShopTest : public gameplaytest::GameplayTest {
 protected:
  ShopTest();
  ~ShopTest() override;

  game::ShopManager& Shop() { return *game::ShopManager::instance(); }
  // Sets a setting for this test only.
  void Set(const std::string& name, const std::string& value);
  // Opens the shop from the gem counter and lets it slide in.
  void OpenShop();
  // Leaves the shop with the back key and lets it slide out.
  void CloseShop();
  // Taps the purchase button at `path` below the shop's container and lets the store answer
  // and deliver.
  void Buy(const std::string& path);
  // The gems, the five free booster counts and the remove-ads flag.
  struct Wallet {
    int gems = 0;
    int boosters[5] = {};
    bool adsRemoved = false;
  };
  static Wallet Now();
  // The analytics events of the shop ("c_shop_..."), oldest first.
  std::vector<std::string> ShopEvents();
  static constexpr const char* kContainer = "Town/Shop/MainContainer";

 private:
  std::map<std::string, std::string> restore_;
};

}  // namespace shoptest

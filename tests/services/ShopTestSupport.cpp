/*
 * Drives the shop through scripted taps and the back key. After each command it advances time, so
 * that a slide or a purchase can finish before the test looks at the result. Settings changed on
 * the way are remembered with their earlier values and written back when the fixture ends.
 */
#include "tests/services/ShopTestSupport.h"

#include "engine/Settings.h"
#include "platform/store/StoreSdk.h"
#include "story/data/DataManagerNEW.h"

namespace shoptest {

using game::DataManagerNEW;

// The store's settings are defined as the program defines them, so that a test's own value can
// be set back to the default.
ShopTest::ShopTest() { platform::store::StoreSdk::DefineSettings(engine::Settings::Global()); }

ShopTest::~ShopTest() {
  // The engine ends first, so it still shuts down under the test's own settings.
  EndEngine();
  for (const auto& [name, value] : restore_) engine::Settings::Global().SetFlag(name, value);
}

void ShopTest::Set(const std::string& name, const std::string& value) {
  engine::Settings& settings = engine::Settings::Global();
  // Only the first change of a name is recorded; recording a second one would save the test's own
  // value as the one to restore.
  if (!restore_.count(name)) restore_[name] = settings.Get(name);
  settings.SetFlag(name, value);
}

void ShopTest::OpenShop() {
  Do("tap TopBar/Counters/Gems");
  Advance(1.6);
}

void ShopTest::CloseShop() {
  Do("back");
  Advance(1.2);
}

void ShopTest::Buy(const std::string& path) {
  Do("tap " + std::string(kContainer) + "/" + path);
  Advance(0.7);
}

ShopTest::Wallet ShopTest::Now() {
  return {DataManagerNEW::Diamonds(),
          {DataManagerNEW::FreeBoosterRefresh(), DataManagerNEW::FreeBoosterDiscard(),
           DataManagerNEW::FreeBoosterHealthPotion(), DataManagerNEW::FreeBoosterSkill(),
           DataManagerNEW::FreeBoosterAddTurn()},
          DataManagerNEW::AdsRemoved()};
}

std::vector<std::string> ShopTest::ShopEvents() {
  std::vector<std::string> events;
  for (std::string& name : AnalyticsEvents()) {
    if (name.rfind("c_shop_", 0) == 0) events.push_back(std::move(name));
  }
  return events;
}

}  // namespace shoptest

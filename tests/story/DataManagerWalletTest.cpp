// The data manager's wallet and flags: defaults, what each write stores, flushes and raises, the
// caches, unreadable enciphered entries, and the remove-ads side effects.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <utility>

#include "engine/Prefs.h"
#include "engine/SceneObject.h"
#include "foundation/PlayerPrefController.h"
#include "foundation/PlayerPrefsExtensions.h"
#include "services/ads/AdController.h"
#include "services/shop/PopupAddRemoveController.h"
#include "story/data/DataManagerNEW.h"
#include "tests/support/game/StoryTest.h"

namespace game {
namespace {

using Tarvo::TarvoLibs::Utils::PlayerPrefController;
using Tarvo::TarvoLibs::Utils::PlayerPrefKey;
using Tarvo::TarvoLibs::Utils::PlayerPrefsExtensions;

// Drives the static DataManagerNEW through its setters and getters and checks a write in up to
// three places: the value read back, the preference file on disk and the counters of the three
// events. The constructor starts the engine and subscribes the counters, so every test body begins
// with both in place. Several tests go beneath the manager, through engine::Prefs or
// PlayerPrefController, to plant values it did not write itself; that is what makes its caching,
// its fallbacks and its limits visible.
class DataManagerWalletTest : public storytest::StoryTest {
 protected:
  DataManagerWalletTest() {
    Engine();
    DataManagerNEW::OnDiamondsChanged.Add([this] { ++gemEvents_; });
    DataManagerNEW::OnAdsRemoved.Add([this] { ++adsEvents_; });
    DataManagerNEW::OnFreeBoosterChanged.Add([this] { ++boosterEvents_; });
  }
  // Fetched anew on each call, so two calls around a write tell whether that write reached the
  // disk or only the preferences in memory.
  std::string PreferenceFile() const { return DataFile("preferences.json"); }

  int gemEvents_ = 0;
  int adsEvents_ = 0;
  int boosterEvents_ = 0;
};

TEST_F(DataManagerWalletTest, AFreshInstallationStartsWithFiftyGemsAndNothingElse) {
  EXPECT_EQ(DataManagerNEW::Diamonds(), 50);
  EXPECT_FALSE(DataManagerNEW::AdsRemoved());
  EXPECT_EQ(DataManagerNEW::LastSuccessFrameIndex(), -1);
  EXPECT_EQ(DataManagerNEW::TotalTurnCount(), 0);
  EXPECT_EQ(DataManagerNEW::FreeBoosterRefresh(), 0);
  EXPECT_EQ(DataManagerNEW::FreeBoosterDiscard(), 0);
  EXPECT_EQ(DataManagerNEW::FreeBoosterHealthPotion(), 0);
  EXPECT_EQ(DataManagerNEW::FreeBoosterSkill(), 0);
  EXPECT_EQ(DataManagerNEW::FreeBoosterAddTurn(), 0);
  EXPECT_TRUE(DataManagerNEW::CurrentBackButtonTarget().empty());
}

TEST_F(DataManagerWalletTest, EachWriteStoresFlushesAndRaisesAsItsValueAsks) {
  struct Case {
    const char* name;
    std::function<void()> write;
    std::function<int()> read;
    int expected;
    bool flushed;
    int gemEvents, boosterEvents;
  };
  // The rows run in order on one store and build on each other. The second 70 finds 70 already
  // stored and must still flush and raise its event. Refresh goes from 0 to 2, which is flushed,
  // then from 2 to 1, which raises the event but leaves the file alone.
  const Case cases[] = {
      {"Diamonds", [] { DataManagerNEW::SetDiamonds(70); }, DataManagerNEW::Diamonds, 70, true, 1,
       0},
      {"Diamonds unchanged", [] { DataManagerNEW::SetDiamonds(70); }, DataManagerNEW::Diamonds, 70,
       true, 1, 0},
      {"LastSuccessFrameIndex", [] { DataManagerNEW::SetLastSuccessFrameIndex(3); },
       DataManagerNEW::LastSuccessFrameIndex, 3, false, 0, 0},
      {"TotalTurnCount", [] { DataManagerNEW::SetTotalTurnCount(12); },
       DataManagerNEW::TotalTurnCount, 12, true, 0, 0},
      {"refresh granted", [] { DataManagerNEW::SetFreeBoosterRefresh(2); },
       DataManagerNEW::FreeBoosterRefresh, 2, true, 0, 1},
      {"refresh spent", [] { DataManagerNEW::SetFreeBoosterRefresh(1); },
       DataManagerNEW::FreeBoosterRefresh, 1, false, 0, 1},
      {"discard", [] { DataManagerNEW::SetFreeBoosterDiscard(1); },
       DataManagerNEW::FreeBoosterDiscard, 1, true, 0, 1},
      {"health potion", [] { DataManagerNEW::SetFreeBoosterHealthPotion(4); },
       DataManagerNEW::FreeBoosterHealthPotion, 4, true, 0, 1},
      {"skill", [] { DataManagerNEW::SetFreeBoosterSkill(5); }, DataManagerNEW::FreeBoosterSkill, 5,
       true, 0, 1},
      {"add turn", [] { DataManagerNEW::SetFreeBoosterAddTurn(6); },
       DataManagerNEW::FreeBoosterAddTurn, 6, true, 0, 1},
  };
  for (const Case& c : cases) {
    // The marker grows by one per row, so memory and file differ before the write under test.
    // Without it, writing 70 over 70 would leave the file's text as it was, and a flush could not
    // be told from no flush.
    engine::Prefs::SetInt("marker", engine::Prefs::GetInt("marker") + 1);  // unflushed change
    const std::string before = PreferenceFile();
    // Only these two counters start again for each row. The ads counter is left running, so its
    // check for 0 covers all the rows so far.
    gemEvents_ = boosterEvents_ = 0;
    c.write();
    EXPECT_EQ(c.read(), c.expected) << c.name;
    EXPECT_EQ(PreferenceFile() != before, c.flushed) << c.name;
    EXPECT_EQ(gemEvents_, c.gemEvents) << c.name;
    EXPECT_EQ(boosterEvents_, c.boosterEvents) << c.name;
    EXPECT_EQ(adsEvents_, 0) << c.name;
  }
  // The gem count is filed under the key that StoredKey makes, so its plain name must not appear
  // in the file, while a booster count keeps its readable key.
  EXPECT_EQ(PreferenceFile().find("Diamonds"), std::string::npos);
  EXPECT_NE(PreferenceFile().find(PlayerPrefsExtensions::StoredKey("Diamonds")), std::string::npos);
  EXPECT_NE(PreferenceFile().find("FreeBoosterAmountOfAddTurn"), std::string::npos);
}

TEST_F(DataManagerWalletTest, RemovingAdsIsFlushedBeforeItsEventAndHidesTheOfferButton) {
  auto& button = engine::SceneObject::Create("OfferButton");
  auto& offers = engine::SceneObject::Create("Offers").AddComponent<PopupAddRemoveController>();
  // Wired by hand because the objects are made in code. The write below has to find this button
  // through the offers component to hide it.
  offers.offerButtonRemoveAds = &button;
  engine::SceneObject::Create("Ads").AddComponent<AdController>();

  // Storing false is a real write, found in the file afterwards, but it raises no event and leaves
  // the offer button showing.
  DataManagerNEW::SetAdsRemoved(false);
  EXPECT_EQ(adsEvents_, 0);
  EXPECT_TRUE(button.ActiveSelf());
  EXPECT_NE(PreferenceFile().find(PlayerPrefsExtensions::StoredKey("AdsRemoved")),
            std::string::npos);

  const std::string falseFile = PreferenceFile();
  bool flushedAtEvent = false;
  // Compares the file at the moment of the event with the one that held false. A flush made only
  // after the event would leave the two equal here and the flag false.
  DataManagerNEW::OnAdsRemoved.Add([&] { flushedAtEvent = PreferenceFile() != falseFile; });
  DataManagerNEW::SetAdsRemoved(true);
  EXPECT_TRUE(DataManagerNEW::AdsRemoved());
  EXPECT_EQ(adsEvents_, 1);
  EXPECT_TRUE(flushedAtEvent);
  EXPECT_FALSE(button.ActiveSelf());
}

TEST_F(DataManagerWalletTest, RemovingAdsWithoutTheAdAndOfferManagersStillWorks) {
  DataManagerNEW::SetAdsRemoved(true);
  EXPECT_EQ(adsEvents_, 1);
  // Reads the stored entry rather than the manager's answer, so a value that was merely cached
  // would not pass.
  EXPECT_TRUE(PlayerPrefController::GetSafeBool(PlayerPrefKey::AdsRemoved, false));
}

TEST_F(DataManagerWalletTest, TheEncipheredValuesAreCachedAfterTheirFirstRead) {
  EXPECT_EQ(DataManagerNEW::Diamonds(), 50);
  // The read above has filled the cache with 50, so this 80, written past the manager, goes
  // unseen. SetDiamonds then replaces cache and entry together, and both give 60.
  PlayerPrefController::SetSafeInt(PlayerPrefKey::Diamonds, 80);
  EXPECT_EQ(DataManagerNEW::Diamonds(), 50);
  DataManagerNEW::SetDiamonds(60);
  EXPECT_EQ(DataManagerNEW::Diamonds(), 60);
  EXPECT_EQ(PlayerPrefController::GetSafeInt(PlayerPrefKey::Diamonds, 0), 60);
}

TEST_F(DataManagerWalletTest, AnUnreadableEntryAnswersItsDefaultOnceLoggedAndStaysStored) {
  struct Case {
    const char* name;
    std::function<int()> read;
    int fallback;
  };
  const Case cases[] = {
      {"Diamonds", DataManagerNEW::Diamonds, 50},
      {"AdsRemoved", [] { return static_cast<int>(DataManagerNEW::AdsRemoved()); }, 0},
      {"LastSuccessFrameIndex", DataManagerNEW::LastSuccessFrameIndex, -1},
  };
  for (const Case& c : cases) {
    const std::string key = PlayerPrefsExtensions::StoredKey(c.name);
    // Plants text that the enciphered read cannot turn into a value. No earlier line of this test
    // reads these three, so the cache does not hide it.
    engine::Prefs::SetString(key, "bm90IGEgc2F2ZQ==");
    const std::size_t lines = log_.Lines().size();
    // Two reads but one log line: the first logs and keeps the default, the second is answered
    // without trying the entry again.
    EXPECT_EQ(c.read(), c.fallback) << c.name;
    EXPECT_EQ(c.read(), c.fallback) << c.name;
    EXPECT_EQ(log_.Lines().size(), lines + 1) << c.name;
    EXPECT_EQ(engine::Prefs::GetString(key), "bm90IGEgc2F2ZQ==") << c.name;
  }
  // A later write is not held up by the unreadable entry; it replaces it.
  DataManagerNEW::SetDiamonds(20);
  EXPECT_EQ(PlayerPrefController::GetSafeInt(PlayerPrefKey::Diamonds, 0), 20);
}

TEST_F(DataManagerWalletTest, StoredGemsAndCountsBeyondTheirRangeAreReadWithinIt) {
  constexpr int kMax = DataManagerNEW::kMaxStoredCount;
  const std::pair<int, int> cases[] = {{std::numeric_limits<int>::max(), kMax},
                                       {std::numeric_limits<int>::min(), 0},
                                       {-7, 0},
                                       {kMax, kMax},
                                       {123, 123}};
  for (const auto& [stored, read] : cases) {
    // Drops the cached gem count, so each row reads what it has just stored. Otherwise every row
    // would get the first row's answer.
    DataManagerNEW::ResetProcessState();
    PlayerPrefController::SetSafeInt(PlayerPrefKey::Diamonds, stored);
    engine::Prefs::SetInt("FreeBoosterAmountOfSkill", stored);
    engine::Prefs::SetInt("totalTurnCount", stored);
    const std::size_t lines = log_.Lines().size();
    EXPECT_EQ(DataManagerNEW::Diamonds(), read) << stored;
    // A line is logged only if the gem count had to be changed: -7 is read as 0 and logs one, 123
    // logs none. The size is taken before the gem read and compared before the other two, so it
    // covers that read alone.
    EXPECT_EQ(log_.Lines().size(), lines + (stored == read ? 0 : 1)) << stored;
    EXPECT_EQ(DataManagerNEW::FreeBoosterSkill(), read) << stored;
    EXPECT_EQ(DataManagerNEW::TotalTurnCount(), read) << stored;
  }
  DataManagerNEW::SetDiamonds(std::numeric_limits<int>::max());
  // The limit holds on the way in as well: the entry itself contains kMax, not the larger number
  // passed.
  EXPECT_EQ(PlayerPrefController::GetSafeInt(PlayerPrefKey::Diamonds, 0), kMax);
}

}  // namespace
}  // namespace game

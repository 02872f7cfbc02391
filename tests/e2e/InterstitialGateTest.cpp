// Lives played with interstitials to show: the result popups' interstitial comes once five
// turns have been played, then no sooner than the capping countdown allows, and the game goes on
// after each; a remote value from the file the settings name brings the first one forward.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/Settings.h"
#include "foundation/MyUtil.h"
#include "platform/ads/AdSdk.h"
#include "story/data/DataManagerNEW.h"
#include "story/popups/PopupResult.h"
#include "tests/support/game/GameplayTest.h"

namespace gameplaytest {
namespace {

using platform::ads::AdSdk;
using Tarvo::TarvoLibs::Utils::MyUtil;

class InterstitialGateTest : public GameplayTest {
 protected:
  // Opens house 1 with an interstitial to show and plays until its first result popup has
  // closed; whether an interstitial came then.
  bool FirstCloseShowsAnInterstitial() {
    OpenHouse(1);
    AdSdk::SetInterstitialReady(true);
    int shown = 0;
    AdSdk::Interstitial().OnAdDisplayedEvent.Add(
        [&](const std::string&, const platform::ads::AdInfo&) { ++shown; });
    for (int step = 0; step < 400; ++step) {
      engine::SceneObject* top = TopPopup();
      const bool result = top && top->GetComponent<game::PopupResult>();
      if (top ? HandleTopPopup(Thrive) : ChoicesReady() && PickChoice(Thrive)) {
        if (result) {
          Advance(1);
          return shown > 0;
        }
        continue;
      }
      Advance(0.1);
    }
    ADD_FAILURE() << "no result popup came";
    return false;
  }
};

TEST_F(InterstitialGateTest, InterstitialsComeAfterFiveTurnsAndThenAtTheCappingsPace) {
  OpenHouse(1);
  AdSdk::SetInterstitialReady(true);
  struct Close {
    int turns;
    int remaining;
    int shownBefore;
  };
  std::vector<Close> closes;
  int shown = 0;
  AdSdk::Interstitial().OnAdDisplayedEvent.Add(
      [&](const std::string&, const platform::ads::AdInfo&) { ++shown; });
  const int picks = PlayUntilLifeEnds(Thrive, [&] {
    // Once the first has come, the player takes 25 s over each result.
    if (shown > 0) Advance(25);
    closes.push_back(
        {game::DataManagerNEW::TotalTurnCount(), MyUtil::remainingTimeForInterstitial, shown});
  });
  ASSERT_GT(picks, 10);
  Advance(1);
  closes.push_back({game::DataManagerNEW::TotalTurnCount(), 0, shown});

  int refusedByCapping = 0;
  for (size_t i = 0; i + 1 < closes.size(); ++i) {
    const bool came = closes[i + 1].shownBefore > closes[i].shownBefore;
    const bool allowed = closes[i].turns >= 5 && closes[i].remaining == 0;
    EXPECT_EQ(came, allowed) << "close " << i << " after " << closes[i].turns << " turns, "
                             << closes[i].remaining << " s left";
    refusedByCapping += closes[i].turns >= 5 && closes[i].remaining > 0;
  }
  EXPECT_GE(shown, 2);
  EXPECT_GE(refusedByCapping, 3) << "about five results of 25 s pass between two interstitials";
  EXPECT_EQ(closes.front().shownBefore, 0);
}

TEST_F(InterstitialGateTest, ARemoteValueFromTheFileTheSettingsNameBringsTheFirstOneForward) {
  std::ofstream(dataDir_ / "remote.json") << R"({"first_interstitial_level": 0})";
  engine::Settings& settings = engine::Settings::Global();
  settings.SetFlag("remote_config_file", "remote.json");
  // A launch reads the values that were active when it fetched: the built-in ones the first
  // time, so no interstitial before five turns; the next launch has the fetched ones.
  EXPECT_FALSE(FirstCloseShowsAnInterstitial());
  EndEngine();
  EXPECT_TRUE(FirstCloseShowsAnInterstitial());
  settings.SetFlag("remote_config_file", "");
}

}  // namespace
}  // namespace gameplaytest

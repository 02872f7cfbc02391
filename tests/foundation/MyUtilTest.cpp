/*
 * Tests the countdown that spaces out interstitial ads, then colour codes, the UI scale factor and
 * text resources. The countdown lives in static members of MyUtil and is lowered once a second by
 * a routine, so it moves only while frames run. SetTimeValueForInterstitial starts, extends or
 * clears it, and CheckInterstitialTime tells whether an ad is allowed.
 */
#include <filesystem>
#include <fstream>

#include "engine/ui/UiSystem.h"
#include "foundation/MyUtil.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::SceneObject;
using Tarvo::TarvoLibs::Utils::MyUtil;
using testsupport::EngineTest;
using Values = MyUtil::InterstitialTimeValues;

// Being a Behaviour ties these values to a scene object, so that destroying the object takes them
// away again.
class RemoteValues : public engine::Behaviour, public MyUtil::CappingValues {
 public:
  int cap = 60, delay = 0;
  int GetInterstitialCap() const override { return cap; }
  int GetAfterRewardedIntDelay() const override { return delay; }
};

class CappingTest : public EngineTest {
 protected:
  // The remaining time is static and would otherwise carry over from one test to the next.
  CappingTest() { MyUtil::SetTimeValueForInterstitial(Values::Reset); }
  void Seconds(double s) {
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) Frame();
  }
};

TEST_F(CappingTest, AnInterstitialAllowsTheNextOne119SecondsLater) {
  ASSERT_TRUE(MyUtil::CheckInterstitialTime());
  MyUtil::SetTimeValueForInterstitial(Values::InterstitialShowed);
  // The first step runs inside the call and takes off one second, just as a cap of 60 gives 59
  // further down.
  EXPECT_EQ(MyUtil::remainingTimeForInterstitial, 119);
  Seconds(118.5);
  EXPECT_FALSE(MyUtil::CheckInterstitialTime());
  Seconds(0.5);
  EXPECT_TRUE(MyUtil::CheckInterstitialTime());
  Seconds(1);
  // The count reached zero at 119 s, but the routine ends only at its next step, a second later.
  EXPECT_EQ(engine_.Routines().Running(), 0u) << "its last step finds nothing left";
}

TEST_F(CappingTest, ARewardedAdDuringACountdownAdds29AndOneCountdownRuns) {
  MyUtil::SetTimeValueForInterstitial(Values::InterstitialShowed);
  Seconds(69);
  ASSERT_EQ(MyUtil::remainingTimeForInterstitial, 50);
  MyUtil::SetTimeValueForInterstitial(Values::RewardedShowed);
  // The 50 seconds left grow by 29. The running countdown is reused, so the ten seconds below take
  // off ten and not twenty.
  EXPECT_EQ(MyUtil::remainingTimeForInterstitial, 79);
  EXPECT_EQ(engine_.Routines().Running(), 1u);
  Seconds(10);
  EXPECT_EQ(MyUtil::remainingTimeForInterstitial, 69);
}

TEST_F(CappingTest, AResetAllowsAtOnceAndTheCountdownEndsAtItsNextStep) {
  MyUtil::SetTimeValueForInterstitial(Values::InterstitialShowed);
  Seconds(5);
  MyUtil::SetTimeValueForInterstitial(Values::Reset);
  EXPECT_TRUE(MyUtil::CheckInterstitialTime());
  // The reset clears the value but leaves the routine to notice it at its next step.
  EXPECT_EQ(engine_.Routines().Running(), 1u);
  Seconds(1);
  EXPECT_EQ(engine_.Routines().Running(), 0u);
  EXPECT_EQ(MyUtil::remainingTimeForInterstitial, 0);
}

TEST_F(CappingTest, RemoteValuesReplaceTheDefaultsWhileTheirControllerLives) {
  auto& remote = SceneObject::Create("RemoteConfig").AddComponent<RemoteValues>();
  MyUtil::SetCappingValues(remote);
  MyUtil::SetTimeValueForInterstitial(Values::RewardedShowed);
  EXPECT_EQ(MyUtil::remainingTimeForInterstitial, 0) << "a value of 0 ends in the first step";
  EXPECT_TRUE(MyUtil::CheckInterstitialTime());
  EXPECT_EQ(engine_.Routines().Running(), 0u);
  MyUtil::SetTimeValueForInterstitial(Values::InterstitialShowed);
  EXPECT_EQ(MyUtil::remainingTimeForInterstitial, 59);
  // Clears the 59 seconds left, since a rewarded ad adds to a running countdown and the 29 below
  // would not come out.
  MyUtil::SetTimeValueForInterstitial(Values::Reset);
  engine::Destroy(remote.Owner());
  MyUtil::SetTimeValueForInterstitial(Values::RewardedShowed);
  EXPECT_EQ(MyUtil::remainingTimeForInterstitial, 29) << "the built-in default again";
}

TEST(MyUtilTest, ColourCodes) {
  using Tarvo::TarvoLibs::Utils::Color32;
  EXPECT_EQ(MyUtil::GetRgbaValue("#FF8000"), (Color32{255, 128, 0, 255}));
  // Eight digits carry their own alpha, here 0x80 = 128. With six digits alpha is the second
  // argument, or 255 without one.
  EXPECT_EQ(MyUtil::GetRgbaValue("FF800080"), (Color32{255, 128, 0, 128}));
  EXPECT_EQ(MyUtil::GetRgbaValue("FF8000", 10), (Color32{255, 128, 0, 10}));
  // Several leading # signs and mixed case are accepted, and digits after the eighth are dropped,
  // here "EE".
  EXPECT_EQ(MyUtil::GetRgbaValue("##7bc042ffEE"), (Color32{0x7B, 0xC0, 0x42, 0xFF}));
  // These have four or seven digits, a letter that is not hexadecimal, no digits at all, or a
  // space among them.
  for (const char* bad : {"FF80", "#FF8000F", "GG8000", "", "###", "FF 800"}) {
    EXPECT_THROW(MyUtil::GetRgbaValue(bad), std::invalid_argument) << bad;
  }
}

TEST_F(CappingTest, TheScaleFactorFollowsTheScreenShape) {
  engine::UiSystem::Current().SetScreenSize({1080, 1920});
  EXPECT_FLOAT_EQ(MyUtil::GetScaleFactor(), 1);
  engine::UiSystem::Current().SetScreenSize({1080, 2340});
  // On the taller screen the factor is 1920 / 2340, about 0.8205.
  EXPECT_NEAR(MyUtil::GetScaleFactor(), 0.8205f, 1e-4);
}

TEST(MyUtilTest, TextResourcesAndAMissingOneGivesAnEmptyText) {
  testsupport::LogCatcher log;
  const auto root = std::filesystem::temp_directory_path() / "vantora-myutil-resources";
  std::filesystem::create_directories(root / "StreamingAssets");
  std::ofstream(root / "StreamingAssets" / "stories_en.json") << "[1, 2]";
  // Uses an engine of its own because the resource root must point at the temporary directory.
  engine::EngineOptions options;
  options.resourceRoot = root.string();
  engine::Engine engine(options);
  // The name is given without its extension and still finds the .json file.
  EXPECT_EQ(MyUtil::LoadResourceTextFile("StreamingAssets/stories_en"), "[1, 2]");
  EXPECT_EQ(MyUtil::LoadResourceTextFile("StreamingAssets/missing"), "");
  std::filesystem::remove_all(root);
}

}  // namespace

// The cross-promotion controller against the stand-in backend: refused launch reports, the
// promotions for English Android, recording an install and claiming its award, and the icon
// cache.
#include <gtest/gtest.h>

#include "backend/runtime/packages/CrossPromotionPackage.h"
#include "engine/FileSystem.h"
#include "engine/ui/Image.h"
#include "tests/backend/sdk/game/BackendFlowTest.h"

namespace gametest {
namespace {

namespace XM = Tarvo::BCrossPromotionApi::Model;
using backend::runtime::Guid;
using Info = game::TarvoCrossPromoController::CrossPromotionInfo;

// Works with the controller of a launch that is already complete, and prepares the server's store
// directly where a test needs promotions or another status.
class CrossPromoFlowTest : public BackendFlowTest {
 protected:
  // A started game whose device is authenticated.
  void StartAuthenticated() {
    // The launch report is waited for as well, so that it is out of the way before a test injects
    // faults or counts operations.
    StartGame();
    ASSERT_TRUE(UntilAuthenticationEnds());
    ASSERT_TRUE(FramesUntil([] { return Launches() == 1; }));
  }
  // The same game stands on both sides of the offer, since the tests tell offers apart by
  // language, platform and name. The name also ends the track text, so Kept gives track/Kept.
  static Info Offer(const XM::Game& game, Info::LanguageEnum language, Info::PlatformEnum platform,
                    const std::string& name) {
    return Info(Guid::NewGuid(), game, game, language, platform, name, "icon", "track/" + name,
                XM::PromotionStatusEnum::DEFAULT, Info::IconMap{});
  }
  static XM::Game SeededGame(size_t index) {
    // Filled with a copy inside the callback, so that the returned game does not depend on the
    // store. An index out of range throws from at.
    std::optional<XM::Game> game;
    Server().Inspect([&](const devserver::Store& s) { game = s.games.at(index); });
    return game.value();
  }
  // The file name in the address plays no part in the cache, which files an icon under the name
  // given to UpdateGameIcon.
  std::string IconUrl() { return Server().Origin() + "/icons/any.png"; }
  engine::Image& NewImage(const std::string& name) { return Add<engine::Image>(name); }
  size_t IconDownloads() { return CountOf("CrossPromotion.Icon"); }
};

TEST_F(CrossPromoFlowTest, ARefusedLaunchReportIsLoggedInThreeLinesAndNotRetried) {
  struct Case {
    int status;
    std::string body;
  };
  for (const Case& c : {Case{401, "token rejected"}, Case{500, "<html>Server Error</html>"}}) {
    // Every round is a launch of its own: folder, process state, log and exchanges are all
    // emptied, so the one launch counted at the end belongs to this status.
    EndEngine();
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    ResetProcessState();
    log_.Clear();
    Server().ClearExchanges();
    Server().InjectFault("CrossPromotionRestControllerV2Api.Launch", Answer(c.status, c.body));
    StartGame();
    ASSERT_TRUE(UntilAuthenticationEnds());
    ASSERT_TRUE(FramesUntil([this] { return !log_.With(" STATUS : ").empty(); }));
    const auto lines = log_.Lines();
    const auto first = std::find(lines.begin(), lines.end(),
                                 " STATUS : " + std::to_string(c.status) + " - " + c.body);
    ASSERT_NE(first, lines.end()) << c.status;
    // The two lines after the match are read through the iterator below, so three must remain from
    // there on.
    ASSERT_GE(lines.end() - first, 3);
    EXPECT_EQ(first[1], "Exception: Error calling Launch: " + c.body);
    // Only the start and the type's name are checked, because the rest of this line is the
    // exception's own text.
    EXPECT_EQ(first[2].rfind("Exception: ", 0), 0u);
    EXPECT_NE(first[2].find("ApiException"), std::string::npos) << first[2];
    Advance(10);
    EXPECT_EQ(Launches(), 1u);
  }
}

TEST_F(CrossPromoFlowTest, ASecondControllerRemovesItsComponentAndReportsNothing) {
  Add<game::TarvoCrossPromoController>("Earlier");
  // The folder is removed between the two controllers, so that finding it again shows that adding
  // the second one creates it.
  std::filesystem::remove_all(dir_ / "GameIconCache");
  Add<game::TarvoCrossPromoController>("Later");
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "GameIconCache"));
  StartGame();
  // One more frame, so that the removal of the surplus component has taken effect before the
  // object is looked up.
  Frames(1);
  engine::SceneObject* later = Engine().FindByPath("Later");
  ASSERT_NE(later, nullptr);
  // Only the component goes; its scene object stays and keeps its mark to survive a scene change.
  EXPECT_EQ(later->GetComponent<game::TarvoCrossPromoController>(), nullptr);
  EXPECT_TRUE(later->SurvivesSceneChange());
  ASSERT_TRUE(UntilAuthenticationEnds());
  ASSERT_TRUE(FramesUntil([] { return Launches() == 1; }));
  Advance(5);
  // Three controllers were added in all, counting the one from StartGame, yet a single launch is
  // reported.
  EXPECT_EQ(Launches(), 1u);
}

TEST_F(CrossPromoFlowTest, OnlyEnglishAndroidPromotionsAreListed) {
  StartAuthenticated();
  const XM::Game other = SeededGame(0);
  Server().Modify([&](devserver::Store& s) {
    // Each of the two unwanted offers misses exactly one condition, the platform or the language,
    // so neither check can stand in for the other.
    s.promotionInfos = {Offer(other, Info::LanguageEnum::EN, Info::PlatformEnum::ANDROID, "Kept"),
                        Offer(other, Info::LanguageEnum::EN, Info::PlatformEnum::IOS, "Apple"),
                        Offer(other, Info::LanguageEnum::ES, Info::PlatformEnum::ANDROID, "Spain")};
  });
  auto listed = CrossPromo().GetCrossPromoAsync();
  ASSERT_TRUE(FramesUntilDone(listed));
  ASSERT_EQ(listed.Get().size(), 1u);
  EXPECT_EQ(listed.Get()[0].DisplayName, "Kept");
  EXPECT_EQ(log_.With("CROSS PROMO "), (std::vector<std::string>{"CROSS PROMO Kept track/Kept"}));

  Server().Modify([](devserver::Store& s) { s.promotionInfos.clear(); });
  auto none = CrossPromo().GetCrossPromoAsync();
  ASSERT_TRUE(FramesUntilDone(none));
  EXPECT_TRUE(none.Get().empty());
  // The log still holds the line of the first listing, so a size of one means that the empty
  // listing added nothing.
  EXPECT_EQ(log_.With("CROSS PROMO ").size(), 1u);
}

TEST_F(CrossPromoFlowTest, AnInstallIsRecordedAndItsAwardClaimedOnceLaunched) {
  StartAuthenticated();
  const Guid promoted = SeededGame(1).Id;
  auto install = CrossPromo().InstallGameAsync(promoted);
  // Checked before any further frame has run: the flag is set by the call itself and does not wait
  // for the server's answer.
  EXPECT_TRUE(CrossPromo().clickedDownload);
  ASSERT_TRUE(FramesUntilDone(install));
  EXPECT_TRUE(install.Get());
  Server().Inspect([](const devserver::Store& s) {
    ASSERT_EQ(s.promotions.size(), 1u);
    EXPECT_EQ(s.promotions[0].Status, XM::PromotionStatusEnum::PENDING);
  });

  // Before the promoted game has reported its launch, the service refuses the award.
  auto early = CrossPromo().AwardAsync(promoted);
  ASSERT_TRUE(FramesUntilDone(early));
  // Unlike a refused level report, a refused award reaches the caller through the task.
  EXPECT_THROW(early.Get(), Tarvo::BCrossPromotionApi::Client::ApiException);

  // Takes the place of the promoted game's own launch report. The status moves from PENDING to
  // LAUNCHED, and only then does the award turn it into REWARDED.
  Server().Modify(
      [](devserver::Store& s) { s.promotions[0].Status = XM::PromotionStatusEnum::LAUNCHED; });
  auto award = CrossPromo().AwardAsync(promoted);
  ASSERT_TRUE(FramesUntilDone(award));
  EXPECT_TRUE(award.Get());
  Server().Inspect([](const devserver::Store& s) {
    EXPECT_EQ(s.promotions[0].Status, XM::PromotionStatusEnum::REWARDED);
  });
}

TEST_F(CrossPromoFlowTest, AnInstallAnsweredWithAnotherSuccessStatusIsFalse) {
  StartAuthenticated();
  Server().InjectFault("CrossPromotionRestControllerV2Api.Create", Answer(201, "null"));
  auto install = CrossPromo().InstallGameAsync(SeededGame(1).Id);
  ASSERT_TRUE(FramesUntilDone(install));
  // A 201 raises no exception, yet it does not count as a recorded install. The flag below stays
  // set all the same.
  EXPECT_FALSE(install.Get());
  EXPECT_TRUE(CrossPromo().clickedDownload);
}

TEST_F(CrossPromoFlowTest, AnIconIsDownloadedOnceAndThenShownFromTheCache) {
  StartAuthenticated();
  // The cached file bears the plain name of the game, blank included and without an extension.
  const std::string cached = (dir_ / "GameIconCache" / "Merge Town").string();
  engine::Image& first = NewImage("First");
  CrossPromo().UpdateGameIcon(&first, "Merge Town", IconUrl());
  ASSERT_TRUE(FramesUntil([&first] { return !first.GetSprite().IsNone(); }));
  EXPECT_EQ(first.GetSprite().size, (engine::Vec2{2, 2}));
  EXPECT_EQ(first.GetSprite().pivot, (engine::Vec2{0, 0}));
  const std::string bytes = sdktest::ReadText(cached);
  // A PNG file begins with the byte 0x89 followed by these three letters, so the downloaded bytes
  // were stored as they came.
  EXPECT_EQ(bytes.substr(1, 3), "PNG");

  // The cache answers at once, without the network.
  Server().InjectFault("CrossPromotion.Icon", Answer(500, ""));
  engine::Image& second = NewImage("Second");
  CrossPromo().UpdateGameIcon(&second, "Merge Town", IconUrl());
  // No frame runs between the call and this check, so the sprite must have been set from the file
  // within the call.
  EXPECT_EQ(second.GetSprite().file, cached);
  Advance(1);
  EXPECT_EQ(IconDownloads(), 1u);
}

TEST_F(CrossPromoFlowTest, AFailedDownloadIsLoggedAndCachesNothing) {
  StartAuthenticated();
  Server().InjectFault("CrossPromotion.Icon", Answer(404, ""));
  engine::Image& image = NewImage("Icon");
  CrossPromo().UpdateGameIcon(&image, "Lost", IconUrl());
  ASSERT_TRUE(FramesUntil([this] { return !log_.With("Error downloading image: ").empty(); }));
  EXPECT_EQ(log_.With("Error downloading image: "),
            (std::vector<std::string>{"Error downloading image: HTTP/1.1 404 Not Found"}));
  EXPECT_TRUE(image.GetSprite().IsNone());
  // A file left by the failed download would be taken for the icon at the next call.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "GameIconCache" / "Lost"));

  // A name that would leave the cache folder is refused before anything is fetched.
  CrossPromo().UpdateGameIcon(&image, "../outside", IconUrl());
  Advance(1);
  // Still the one download that failed: the refused name caused no request.
  EXPECT_EQ(IconDownloads(), 1u);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "outside"));
  EXPECT_EQ(log_.With("not a file name").size(), 1u);
}

}  // namespace
}  // namespace gametest

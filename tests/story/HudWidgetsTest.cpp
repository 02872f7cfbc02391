// The gameplay HUD widgets on their own: a bar's two sides, a floating amount, a booster's
// badge and payment icons, and a task row laid out for a life's start.
#include <gtest/gtest.h>

#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "foundation/MyUtil.h"
#include "story/data/DataManagerNEW.h"
#include "story/gameplay/BoosterButton.h"
#include "story/gameplay/ImageFillExtended.h"
#include "story/gameplay/StatChangeAmountShower.h"
#include "story/gameplay/TaskScript.h"
#include "tests/support/EngineTest.h"
#include "tests/support/UiObjects.h"

namespace {

using engine::Image;
using engine::Label;
using engine::SceneObject;

// Diamonds and free counts live in process-wide state. It is reset before and after each test, so
// no test sees what another one left there.
class HudWidgetsTest : public testsupport::EngineTest {
 protected:
  HudWidgetsTest() : ui_(testsupport::MakeCanvas()) { game::DataManagerNEW::ResetProcessState(); }
  ~HudWidgetsTest() override { game::DataManagerNEW::ResetProcessState(); }

  // Makes a 100 by 20 child under the given parent and returns the component added to it. T can't
  // be deduced from the arguments, so callers name it.
  template <class T>
  T& Part(const std::string& name, SceneObject& parent) {
    return testsupport::MakeRect(parent, name, {0, 0}, {100, 20}).AddComponent<T>();
  }

  SceneObject& ui_;
};

TEST_F(HudWidgetsTest, ABarFillsItsPositiveAndNegativeSides) {
  auto& bar = ui_.AddComponent<game::ImageFillExtended>();
  bar.image = Part<Image>("Positive", ui_);
  bar.imageNegative = Part<Image>("Negative", ui_);
  struct Case {
    float value, positive, negative;
  };
  // On the value's own side the expected fill is 0.1 + 0.9 * |value|, and the other side rests at
  // 0.1. For -0.5 the negative side gets 0.1 + 0.45 = 0.55. At 0 both sides show the 0.1 minimum.
  for (Case c :
       {Case{0, 0.1f, 0.1f}, Case{-0.5f, 0.1f, 0.55f}, Case{1, 1, 0.1f}, Case{0.5f, 0.55f, 0.1f}}) {
    bar.SetValue(c.value);
    EXPECT_FLOAT_EQ(bar.image->FillAmount(), c.positive) << c.value;
    EXPECT_FLOAT_EQ(bar.imageNegative->FillAmount(), c.negative) << c.value;
    // The bar gives back the signed value it was set to, not one of the fill amounts.
    EXPECT_FLOAT_EQ(bar.value(), c.value);
  }
  // The gradient has to be in place before SetValue, whose colour is checked next. At 1 the
  // positive image takes the gradient's end colour, white.
  bar.changeColor = true;
  bar.colorGradient =
      engine::ColorGradient({{0, engine::Color::Black()}, {1, engine::Color::White()}});
  bar.SetValue(1);
  EXPECT_EQ(bar.image->GetColor(), engine::Color::White());
}

TEST_F(HudWidgetsTest, AFloatingAmountShowsItsSignInItsColourAndGoes) {
  // Zero counts as a gain: it gets a plus sign and, like 12, a colour without red. Only -3 has
  // full red.
  for (auto [value, text] : {std::pair{-3, "-3"}, {0, "+0"}, {12, "+12"}}) {
    auto& object = testsupport::MakeRect(ui_, "Amount", {0, 0}, {80, 30});
    auto& shower = object.AddComponent<game::StatChangeAmountShower>();
    shower.rt = &object;
    shower.textField = &object.AddComponent<Label>();
    shower.Init(value, true);
    EXPECT_EQ(shower.textField->Text(), text);
    EXPECT_EQ(shower.textField->GetColor().r, value < 0 ? 1 : 0);
    // The amount removes its own object, so a plain reference would dangle after the frames below.
    // The Ref turns false once the object is gone.
    engine::Ref<SceneObject> gone(&object);
    Frame(60 * 2);
    EXPECT_FALSE(gone) << value;
  }
}

TEST_F(HudWidgetsTest, ABoosterShowsItsFreeCountOrItsPriceWithTheWayItWillBePaid) {
  auto& object = testsupport::MakeRect(ui_, "Refresh", {0, 0}, {90, 90});
  // The booster type is left at its default, which the checks below expect to follow the refresh
  // count and the price of 25.
  auto& booster = object.AddComponent<game::BoosterButton>();
  booster.button = &object.AddComponent<engine::Button>();
  booster.iconAd = &testsupport::MakeRect(object, "Ad", {0, 0}, {10, 10});
  booster.iconGem = &testsupport::MakeRect(object, "Gem", {0, 0}, {10, 10});
  booster.textGemAmount = &Part<Label>("Price", object);
  booster.freeBoosterBG = &testsupport::MakeRect(object, "Free", {0, 0}, {10, 10});
  booster.textFreeBooster = &Part<Label>("Count", *booster.freeBoosterBG);
  // The count is set before the first frame, so the button has to pick it up when it starts. The
  // later change to 0 must reach it without another frame.
  game::DataManagerNEW::SetFreeBoosterRefresh(1);
  Frame();  // started: it follows the free counts from now on
  EXPECT_TRUE(booster.freeBoosterBG->ActiveSelf());
  EXPECT_EQ(booster.textFreeBooster->Text(), "1");
  EXPECT_FALSE(booster.iconAd->ActiveSelf());
  EXPECT_FALSE(booster.iconGem->ActiveSelf());

  // With 24 diamonds the price of 25 is one short, so an ad is the way to pay. The diamonds are
  // set before the free count drops to 0, because the icons are checked straight after that
  // change.
  game::DataManagerNEW::SetDiamonds(24);
  game::DataManagerNEW::SetFreeBoosterRefresh(0);
  EXPECT_FALSE(booster.freeBoosterBG->ActiveSelf());
  EXPECT_EQ(booster.textGemAmount->Text(), "x25");
  EXPECT_TRUE(booster.iconAd->ActiveSelf());
  EXPECT_FALSE(booster.iconGem->ActiveSelf());
  game::DataManagerNEW::SetDiamonds(25);
  // Picks the icon again from the current diamonds. Exactly 25 is enough for the price of 25, so
  // the gem replaces the ad.
  booster.SetIcons();
  EXPECT_FALSE(booster.iconAd->ActiveSelf());
  EXPECT_TRUE(booster.iconGem->ActiveSelf());
}

// Each booster's label shows its own price, beside its free count and once the free uses are gone.
TEST_F(HudWidgetsTest, EachBoosterLabelShowsItsOwnPriceWhateverItsFreeCount) {
  using T = game::BoosterButton::BoosterType;
  const std::pair<T, const char*> prices[] = {{T::RefreshChoices, "x25"},
                                              {T::DiscardChoices, "x40"},
                                              {T::HealthPotion, "x30"},
                                              {T::Skill, "x50"},
                                              {T::AddTurn, "x75"}};
  for (const auto& [type, price] : prices) {
    auto& object = testsupport::MakeRect(ui_, "Booster", {0, 0}, {90, 90});
    auto& booster = object.AddComponent<game::BoosterButton>();
    // The type decides the price, so it is set before the first frame, in which the button starts.
    booster.boosterType = type;
    booster.button = &object.AddComponent<engine::Button>();
    booster.iconAd = &testsupport::MakeRect(object, "Ad", {0, 0}, {10, 10});
    booster.iconGem = &testsupport::MakeRect(object, "Gem", {0, 0}, {10, 10});
    booster.textGemAmount = &Part<Label>("Price", object);
    // Apart from the refresh booster, whose price is the same, a label that is never rewritten
    // would fail the price checks.
    booster.textGemAmount->SetText("x25");  // the scene's starting text
    booster.freeBoosterBG = &testsupport::MakeRect(object, "Free", {0, 0}, {10, 10});
    booster.textFreeBooster = &Part<Label>("Count", *booster.freeBoosterBG);
    // Given before the button has started, this count must still be shown after the first frame.
    booster.SetFreeCount(2);
    Frame();
    EXPECT_EQ(booster.textFreeBooster->Text(), "2") << price;
    EXPECT_EQ(booster.textGemAmount->Text(), price) << "beside the free count";
    // The price is read again without a frame in between, so losing the last free use must leave
    // the right text at once.
    booster.SetFreeCount(0);
    EXPECT_EQ(booster.textGemAmount->Text(), price) << "once the free uses are gone";
  }
}

TEST_F(HudWidgetsTest, ATaskDoneInThePreviousLifeCountsWithoutItsRewards) {
  auto& row = testsupport::MakeRect(ui_, "Task", {0, 0}, {500, 40});
  auto& task = row.AddComponent<game::TaskScript>();
  task.fillArea = &Part<Image>("Fill", row);
  task.text = &Part<Label>("Text", row);
  task.iconTick = &Part<Image>("Tick", row);
  task.iconGem = &Part<Image>("Gem", row);
  task.iconStarFull = &testsupport::MakeRect(row, "Star", {0, 0}, {10, 10});
  using Tarvo::TarvoLibs::Utils::MyUtil;
  // The return value is what the row adds to the number of completed tasks: 1 when either flag is
  // true, 0 when both are false. Here only the second flag is set, so the task counts while its
  // star and gem are hidden.
  EXPECT_EQ(task.SetElementsForGameStart("Bake a cake", false, true), 1);
  // The colours are read after 60 frames, which leaves time for a gradual change to end.
  Frame(60);
  EXPECT_EQ(task.text->Text(), "Bake a cake");
  EXPECT_EQ(task.fillArea->GetColor().ToCode(), "#FFFFFFFF");
  EXPECT_EQ(task.iconTick->GetColor().ToCode(), "#E9DBCFFF");
  EXPECT_FALSE(task.iconStarFull->ActiveSelf());
  EXPECT_FALSE(task.iconGem->Owner().ActiveSelf());

  // The same row is laid out again, so each call has to replace what the one before it left. With
  // the first flag set, the fill and the tick take different colours from those above.
  EXPECT_EQ(task.SetElementsForGameStart("Bake a cake", true, false), 1);
  Frame(60);
  EXPECT_EQ(task.fillArea->GetColor().ToCode(), "#7BC042FF");
  EXPECT_EQ(task.iconTick->GetColor().ToCode(), "#B9D446FF");
  // An open task counts 0 and offers its rewards again. The star hidden by the first call must be
  // active, and the gem opaque, without waiting for a frame.
  EXPECT_EQ(task.SetElementsForGameStart("Bake a cake", false, false), 0);
  EXPECT_TRUE(task.iconStarFull->ActiveSelf());
  EXPECT_FLOAT_EQ(task.iconGem->Alpha(), 1);
}

}  // namespace

// Rectangles, layout groups, scroll views, effects that end on time, gradients.
#include <gtest/gtest.h>

#include "engine/ui/ColorGradient.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LinearLayoutGroup.h"
#include "engine/ui/ParticleEffect.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiInput.h"
#include "tests/support/EngineTest.h"
#include "tests/support/UiObjects.h"

namespace enginetest {
namespace {

using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;
using testsupport::EngineTest;
using testsupport::MakeCanvas;
using testsupport::MakeRect;

// Checks where rectangles, layout groups, scroll views, timed effects and gradients end up, with
// expected values worked out by hand. The test canvas is 540 by 960 with its centre at (270, 480)
// and y pointing up, so a world position is that centre plus the offsets on the way down. Changes
// to anchors, sizes and scrolling can be read back at once, while layout groups do their placing
// in a frame, so those tests call Frame before they look. The helpers read positions relative to
// the parent.
class UiLayoutTest : public EngineTest {
 protected:
  float X(SceneObject& o) { return o.GetTransform().LocalPosition().x; }
  float Y(SceneObject& o) { return o.GetTransform().LocalPosition().y; }
};

TEST_F(UiLayoutTest, StretchedRectanglesFollowTheirParentAndKeepTheirAnchoredPositions) {
  auto& ui = MakeCanvas();
  EXPECT_EQ(RectTransform::Of(ui).WorldRect(), (engine::Rect{0, 0, 540, 960}));
  auto& panel = MakeRect(ui, "Panel", {0, 0}, {200, 100});
  auto& fill = SceneObject::Create("Fill", &panel);
  auto& rect = RectTransform::Of(fill);
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({1, 1});
  // With stretched anchors the size delta is added to the parent's size: 200 - 20 = 180 wide and
  // 100 - 20 = 80 high.
  rect.SetSizeDelta({-20, -20});
  EXPECT_EQ(rect.Size(), (Vec2{180, 80}));
  auto& corner = SceneObject::Create("Corner", &panel);
  auto& cornerRect = RectTransform::Of(corner);
  cornerRect.SetAnchors({1, 1});
  cornerRect.SetAnchoredPosition({-10, -10});
  RectTransform::Of(panel).SetSizeDelta({300, 200});
  EXPECT_EQ(rect.Size(), (Vec2{280, 180}));
  EXPECT_EQ(cornerRect.AnchoredPosition(), (Vec2{-10, -10}));
  // The panel's corner is now (150, 100) from its centre, and 10 inward from there is (140, 90).
  EXPECT_EQ(corner.GetTransform().Position(), (engine::Vec3{270 + 140, 480 + 90, 0}));
}

// Two levels down: a rectangle in a stretched child moves with it; one under a plain object
// (no rectangle, so an empty parent rectangle) stays where it is.
TEST_F(UiLayoutTest, AReshapeKeepsTheAnchoredPositionsOfEveryLevelBelow) {
  auto& ui = MakeCanvas();
  auto& panel = MakeRect(ui, "Panel", {0, 0}, {200, 100});
  auto& fill = SceneObject::Create("Fill", &panel);
  RectTransform::Of(fill).SetShape({0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {0, 0});
  auto& dot = SceneObject::Create("Dot", &fill);
  RectTransform::Of(dot).SetAnchors({1, 1});
  RectTransform::Of(dot).SetAnchoredPosition({-5, -5});
  auto& plain = SceneObject::Create("Plain", &panel);
  // Its parent has no rectangle to be resized, so the panel's new size does not reach it and the
  // local position stays (7, 9).
  auto& loose = MakeRect(plain, "Loose", {7, 9}, {10, 10});
  RectTransform::Of(panel).SetSizeDelta({300, 200});
  EXPECT_EQ(RectTransform::Of(dot).AnchoredPosition(), (Vec2{-5, -5}));
  // Fill is now 280 by 180, so its corner lies (140, 90) from the centre; the dot is 5 inward on
  // both axes.
  EXPECT_EQ(dot.GetTransform().Position(), (engine::Vec3{270 + 135, 480 + 85, 0}));
  EXPECT_EQ(loose.GetTransform().LocalPosition(), (engine::Vec3{7, 9, 0}));
}

TEST_F(UiLayoutTest, TheShapeInOneStepIsTheFiveSettersOneAfterTheOther) {
  auto& ui = MakeCanvas();
  auto& stepwise = MakeRect(ui, "Stepwise", {10, 20}, {200, 100});
  auto& atOnce = MakeRect(ui, "AtOnce", {10, 20}, {200, 100});
  // The children show whether both ways also leave what is below the rectangle in the same place.
  auto& one = MakeRect(stepwise, "Child", {30, -5}, {20, 20});
  auto& other = MakeRect(atOnce, "Child", {30, -5}, {20, 20});
  auto& rect = RectTransform::Of(stepwise);
  rect.SetAnchorMin({0.1f, 0.2f});
  rect.SetAnchorMax({0.9f, 0.6f});
  rect.SetPivot({0, 1});
  rect.SetSizeDelta({-15, 40});
  rect.SetAnchoredPosition({-7, 3});
  // On the 540 by 960 canvas these anchors span 432 by 384, which the size delta turns into 417 by
  // 424. Both rectangles must agree exactly, without a tolerance.
  RectTransform::Of(atOnce).SetShape({0.1f, 0.2f}, {0.9f, 0.6f}, {0, 1}, {-15, 40}, {-7, 3});
  EXPECT_EQ(RectTransform::Of(atOnce).WorldRect(), rect.WorldRect());
  EXPECT_EQ(RectTransform::Of(other).WorldRect(), RectTransform::Of(one).WorldRect());
}

// The bounds, to the last bit, of the four corners each taken to the world on its own.
TEST_F(UiLayoutTest, AWorldRectangleIsTheBoundsOfItsCornersSeenFromTheWorld) {
  struct Case {
    const char* name;
    engine::Vec3 panelScale, panelTurn, itemScale;
  };
  const Case cases[] = {
      {"plain", {1, 1, 1}, {}, {1, 1, 1}},
      {"scaled by fractions", {0.3f, 1.7f, 1}, {}, {1.1f, 0.9f, 1}},
      {"mirrored", {-1, 1, 1}, {}, {1, -0.5f, 1}},
      {"turned above", {1, 1, 1}, {0, 0, 30}, {1, 1, 1}},
      {"turned and mirrored", {-0.7f, 1, 1}, {0, 0, 200}, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& ui = MakeCanvas();
    auto& panel = MakeRect(ui, "Panel", {13.37f, -41.1f}, {200.3f, 100.7f});
    panel.GetTransform().SetLocalScale(c.panelScale);
    panel.GetTransform().SetLocalEulerAngles(c.panelTurn);
    auto& item = MakeRect(panel, "Item", {-27.13f, 5.9f}, {33.3f, 17.1f});
    item.GetTransform().SetLocalScale(c.itemScale);
    // A pivot off the centre: 6.66 of the width lies to its left and 26.64 to its right, so a
    // mix-up of corners under mirroring or turning changes the result.
    RectTransform::Of(item).SetPivot({0.2f, 0.7f});
    const engine::Rect local = RectTransform::Of(item).LocalRect();
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool first = true;
    // All four corners are needed. A negative scale swaps the smallest and largest, and after a
    // turn the extremes can come from any corner.
    for (Vec2 corner : {Vec2{local.x, local.y}, Vec2{local.MaxX(), local.y},
                        Vec2{local.x, local.MaxY()}, Vec2{local.MaxX(), local.MaxY()}}) {
      const engine::Vec3 w = item.GetTransform().LocalToWorld({corner.x, corner.y, 0});
      // The first corner sets the bounds. Starting from the zeros above would stretch them to the
      // world's origin.
      x0 = first ? w.x : std::min(x0, w.x), x1 = first ? w.x : std::max(x1, w.x);
      y0 = first ? w.y : std::min(y0, w.y), y1 = first ? w.y : std::max(y1, w.y);
      first = false;
    }
    // Compared exactly, so WorldRect has to round as this corner-by-corner calculation does.
    EXPECT_EQ(RectTransform::Of(item).WorldRect(), (engine::Rect{x0, y0, x1 - x0, y1 - y0}));
    engine::Destroy(ui);
  }
}

TEST_F(UiLayoutTest, AnItemBroughtToTheFrontKeepsItsPlaceAndGoesBackToItsSlot) {
  auto& ui = MakeCanvas();
  auto& bar = MakeRect(ui, "Bar", {0, 200}, {300, 50});
  auto& first = MakeRect(bar, "First", {-100, 0}, {50, 50});
  auto& item = MakeRect(bar, "Item", {100, 0}, {50, 50});
  MakeRect(bar, "Last", {0, 0}, {50, 50});
  // Centred elsewhere than the bar, so keeping the place on the screen takes a new local position.
  auto& front = MakeRect(ui, "Front", {-50, -300}, {540, 960});
  engine::Vec3 seen = item.GetTransform().Position();
  size_t slot = item.SiblingIndex();
  // The flag keeps the world position: 270 + 100 and 480 + 200 give the centre (370, 680), and the
  // 50 by 50 square begins at (345, 655).
  item.SetParent(&front, true);
  EXPECT_EQ(item.GetTransform().Position(), seen);
  EXPECT_EQ(RectTransform::Of(item).WorldRect(), (engine::Rect{345, 655, 50, 50}));
  item.SetParent(&bar, true);
  // The slot was read before the item left the bar; changing the parent back does not by itself
  // say which place among the siblings it had.
  item.SetSiblingIndex(slot);
  EXPECT_EQ(&bar.Child(1), &item);
  EXPECT_EQ(&bar.Child(0), &first);
  EXPECT_EQ(RectTransform::Of(item).AnchoredPosition(), (Vec2{100, 0}));
}

TEST_F(UiLayoutTest, LayoutGroupsPlaceTheirActiveChildrenUnlessSwitchedOff) {
  auto& ui = MakeCanvas();
  auto& row = MakeRect(ui, "Row", {0, 0}, {300, 100});
  auto& group = row.AddComponent<engine::HorizontalLayoutGroup>();
  group.SetSpacing(10);
  group.SetChildAlignment(engine::Alignment::MiddleCenter);
  auto& a = MakeRect(row, "A", {0, 0}, {50, 40});
  auto& hidden = MakeRect(row, "Hidden", {0, 0}, {50, 40});
  // Takes no room. If it counted, the row would be 50 * 3 + 10 * 2 = 170 wide and A would sit at
  // -60.
  hidden.SetActive(false);
  auto& b = MakeRect(row, "B", {0, 0}, {50, 40});
  auto& free = MakeRect(row, "Free", {99, 99}, {50, 40});
  free.AddComponent<engine::LayoutElement>().SetIgnoreLayout(true);
  Frame();
  EXPECT_FLOAT_EQ(X(a), -30);  // 110 wide, centred: from -55
  EXPECT_FLOAT_EQ(X(b), 30);
  EXPECT_FLOAT_EQ(Y(a), 0);
  EXPECT_FLOAT_EQ(X(free), 99);

  // From here on the group no longer overrides positions set by hand, so A stays at 5 after a
  // frame.
  group.SetEnabled(false);
  RectTransform::Of(a).SetAnchoredPosition({5, 5});
  Frame();
  EXPECT_FLOAT_EQ(X(a), 5);

  auto& column = MakeRect(ui, "Column", {0, 0}, {100, 300});
  auto& vertical = column.AddComponent<engine::VerticalLayoutGroup>();
  // The third number is the space at the top: it moves the first child down by 10.
  vertical.SetPadding({0, 0, 10, 0});
  auto& top = MakeRect(column, "Top", {0, 0}, {100, 40});
  auto& next = MakeRect(column, "Next", {0, 0}, {100, 40});
  auto& grid = MakeRect(ui, "Grid", {0, 0}, {200, 200}).AddComponent<engine::GridLayoutGroup>();
  grid.SetCellSize({60, 60});
  grid.SetColumns(2);
  std::vector<SceneObject*> cells;
  // The children start at 1 by 1, so a size of 60 by 60 afterwards comes from the grid's cells.
  for (int i = 0; i < 3; ++i)
    cells.push_back(&MakeRect(grid.Owner(), "C" + std::to_string(i), {}, {1, 1}));
  Frame();
  EXPECT_FLOAT_EQ(Y(top), 150 - 10 - 20);
  EXPECT_FLOAT_EQ(Y(next), 150 - 10 - 60);
  EXPECT_EQ(RectTransform::Of(*cells[2]).Size(), (Vec2{60, 60}));
  // Two columns fill from the top left: the second cell's centre is one and a half cells, 90, from
  // the left edge at -100. The third begins the next row, 90 below the top edge at 100.
  EXPECT_FLOAT_EQ(X(*cells[1]), -100 + 90);
  EXPECT_FLOAT_EQ(Y(*cells[2]), 100 - 90);
}

TEST_F(UiLayoutTest, NestedGroupsGoParentsFirstAndOnlyWhileEnabledOnAnActiveObject) {
  auto& ui = MakeCanvas();
  auto& outer = MakeRect(ui, "Outer", {0, 0}, {200, 200});
  auto& inner = MakeRect(outer, "Inner", {0, 0}, {100, 100});
  auto& a = MakeRect(inner, "A", {0, 0}, {20, 20});
  // The inner group comes first; the outer one still goes first, as the tree has it.
  auto& row = inner.AddComponent<engine::HorizontalLayoutGroup>();
  auto& grid = outer.AddComponent<engine::GridLayoutGroup>();
  grid.SetCellSize({60, 60});
  grid.SetColumns(1);
  // The grid first shrinks Inner to 60 wide, then the row puts A at its left edge, -30 + 10 = -20.
  // The other way round, A would be placed for a width of 100 and end at -40.
  Frame();
  EXPECT_EQ(RectTransform::Of(inner).Size(), (Vec2{60, 60}));
  EXPECT_FLOAT_EQ(X(a), -30 + 10);

  // Switches off the parent. The inner group is still enabled itself, but its object is no longer
  // active in the tree, so it leaves A alone.
  outer.SetActive(false);
  RectTransform::Of(a).SetAnchoredPosition({7, 7});
  Frame();
  EXPECT_FLOAT_EQ(X(a), 7) << "left alone while inactive";
  outer.SetActive(true);
  Frame();
  EXPECT_FLOAT_EQ(X(a), -20);

  engine::Destroy(grid);
  engine::Destroy(row);
  // Lets the destroyed groups go before A is moved, so the check that follows is about frames
  // without them.
  Frame();
  RectTransform::Of(a).SetAnchoredPosition({7, 7});
  Frame();
  EXPECT_FLOAT_EQ(X(a), 7) << "destroyed groups arrange nothing";
}

TEST_F(UiLayoutTest, AScrollViewKeepsItsContentInBoundsAndClipsHits) {
  auto& ui = MakeCanvas();
  auto& view = MakeRect(ui, "View", {0, 0}, {200, 100});
  auto& content = MakeRect(view, "Content", {0, -100}, {200, 300});  // top at the view's top
  auto& item = MakeRect(content, "Item", {0, -90}, {200, 10});       // below the view
  item.AddComponent<engine::Image>();
  auto& scroll = view.AddComponent<engine::ScrollView>();
  scroll.SetContent(&RectTransform::Of(content));
  // The position runs from 1 at the top to 0 at the bottom. The content is 300 high in a view of
  // 100, which leaves 200 to scroll.
  EXPECT_FLOAT_EQ(scroll.VerticalPosition(), 1);
  // The item's centre is at y 290 while the view spans 430 to 530. Its rectangle contains the
  // point, so it is the clipping that makes the hit test find nothing.
  engine::Vec2 itemPoint = RectTransform::Of(item).WorldRect().Center();
  EXPECT_EQ(engine::UiInput::HitTest(itemPoint), nullptr) << "outside the viewport";
  scroll.ScrollBy(-30);
  EXPECT_FLOAT_EQ(scroll.VerticalPosition(), 1) << "no gap above the content";
  // Positive amounts move the content up: 1 - 150 / 200 = 0.25. The item rises to y 440 and is
  // inside the view.
  scroll.ScrollBy(150);
  EXPECT_FLOAT_EQ(scroll.VerticalPosition(), 0.25f);
  EXPECT_EQ(engine::UiInput::HitTest(RectTransform::Of(item).WorldRect().Center()), &item);
  // Far beyond the end, so the position stops at 0.
  scroll.ScrollBy(1000);
  EXPECT_FLOAT_EQ(scroll.VerticalPosition(), 0);
  scroll.SetVerticalPosition(0.5f);
  // Half of the 200 is scrolled, so the content's top is 100 above the view's top at 530.
  EXPECT_FLOAT_EQ(RectTransform::Of(content).WorldRect().MaxY(), 530 + 100);
}

TEST_F(UiLayoutTest, AnEffectShowsForItsDurationThenHidesOrGoes) {
  auto& sparkle = SceneObject::Create("Sparkle");
  auto& effect = sparkle.AddComponent<engine::ParticleEffect>();
  effect.SetDuration(0.5);
  EXPECT_TRUE(effect.IsPlaying()) << "plays when its object becomes active";
  // The duration is 30 frames. The test looks after 29 and after 31 and leaves the frame of the
  // end itself open, where summed frame times may round either way.
  Frame(29);
  EXPECT_TRUE(sparkle.ActiveSelf());
  Frame(2);
  EXPECT_FALSE(sparkle.ActiveSelf());
  effect.SetStopAction(engine::StopAction::Destroy);
  // Playing again also makes the hidden object active.
  effect.Play();
  EXPECT_TRUE(sparkle.ActiveSelf());
  // A plain reference could not be checked once the object is destroyed; the Ref then tests as
  // false.
  engine::Ref<SceneObject> ref(sparkle);
  Frame(31);
  EXPECT_FALSE(ref);
}

TEST_F(UiLayoutTest, AGradientBlendsBetweenItsKeys) {
  // The keys are given last first, so the right answers depend on the gradient putting them in
  // order.
  engine::ColorGradient g({{1, engine::Color::White()}, {0, engine::Color::Black()}});
  // Outside the keys the nearest one holds: -1 gives the colour at 0 and 2 the colour at 1.
  EXPECT_EQ(g.Evaluate(-1), engine::Color::Black());
  EXPECT_EQ(g.Evaluate(0.5f), (engine::Color{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_EQ(g.Evaluate(2), engine::Color::White());
  // Without keys there is nothing to blend, and the result is white.
  EXPECT_EQ(engine::ColorGradient().Evaluate(0.3f), engine::Color::White());
}

}  // namespace
}  // namespace enginetest

// Taps on the UI: hit-testing in drawing order, canvas groups, the UI input switch, the
// headless driver's taps, and one back press reaching one handler.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "engine/present/HeadlessDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiTree.h"
#include "tests/support/EngineTest.h"
#include "tests/support/UiObjects.h"

namespace enginetest {
namespace {

using engine::SceneObject;
using engine::UiInput;
using engine::Vec2;
using testsupport::EngineTest;
using testsupport::MakeCanvas;
using testsupport::MakeRect;
using testsupport::Strings;

// Checks which object a tap reaches and what comes of it, on a small UI built anew for each test:
// a button on a panel, with an inactive full-screen blocker drawn after them. Taps go in through
// UiInput or as text commands to the headless driver, and a counter on the button records the
// clicks. After TapAt a test runs a frame before it reads the counter. Back presses take their own
// way through the engine's input queue, and handlers compete for them in their Update steps.
class UiInputTest : public EngineTest {
 protected:
  UiInputTest() {
    auto& ui = MakeCanvas();
    auto& panel = MakeRect(ui, "Panel", {0, 0}, {540, 960});
    auto& ok = MakeRect(panel, "Ok", {0, -100}, {200, 80});
    ok.AddComponent<engine::Image>();
    button_ = &ok.AddComponent<engine::Button>();
    button_->AddListener([this] { ++clicks_; });
    auto& blocker = MakeRect(ui, "Blocker", {0, 0}, {540, 960});
    // Fully transparent but still a raycast target: what counts for a hit is the graphic, not
    // whether it can be seen.
    blocker.AddComponent<engine::Image>().SetColor(engine::Color::Clear());
    blockerGroup_ = &blocker.AddComponent<engine::CanvasGroup>();
    // Starts inactive so that taps reach the button; a test that needs the blocker switches it on.
    blocker.SetActive(false);
  }
  // The centre of the button on the screen (the canvas is centred on 270, 480).
  Vec2 OkPoint() const { return {270, 380}; }
  // Looks the object up by path, which finds it while it is inactive too.
  SceneObject& Blocker() { return *engine_.FindByPath("UI/Blocker"); }
  std::string Drive(const std::string& line) {
    std::ostringstream out;
    // A new driver for each command, so the returned text is the answer to this line alone.
    engine::HeadlessDriver(engine_, out).Execute(line);
    return out.str();
  }

  engine::Button* button_;
  engine::CanvasGroup* blockerGroup_;
  int clicks_ = 0;
};

TEST_F(UiInputTest, ATapHitsTheTopmostRaycastTargetAndReachesItsButton) {
  // TapAt returns the object that was hit, here the one that holds both the image and the button.
  EXPECT_EQ(UiInput::TapAt(OkPoint()), engine_.FindByPath("UI/Panel/Ok"));
  EXPECT_EQ(UiInput::TapAt({270, 700}), nullptr) << "the panel draws nothing";
  Frame();
  EXPECT_EQ(clicks_, 1);

  Blocker().SetActive(true);
  EXPECT_EQ(UiInput::TapAt(OkPoint()), &Blocker());
  Frame();
  EXPECT_EQ(clicks_, 1) << "a full-screen panel drawn over the button swallows the tap";
  // The driver checks what lies at the target's place before it taps. It reports the covering
  // object instead of clicking, so the counter stays at 1.
  EXPECT_EQ(Drive("tap UI/Panel/Ok"),
            "error: the tap on \"UI/Panel/Ok\" lands on \"UI/Blocker\"\n");

  blockerGroup_->SetBlocksRaycasts(false);
  UiInput::TapAt(OkPoint());
  Frame();
  EXPECT_EQ(clicks_, 2) << "below a group that does not block raycasts taps fall through";
  EXPECT_EQ(Drive("tap UI/Panel/Ok"), "ok\n");
  // Read without a Frame call in between: a driver tap has reached the button by the time the
  // command returns.
  EXPECT_EQ(clicks_, 3);

  auto& group = engine_.FindByPath("UI/Panel")->AddComponent<engine::CanvasGroup>();
  group.SetInteractable(false);
  // The group sits on the parent, so ActsOnTap takes the groups above the button into account.
  // Disabling the group lifts its effect again.
  EXPECT_FALSE(button_->ActsOnTap());
  UiInput::TapAt(OkPoint());
  Frame();
  EXPECT_EQ(clicks_, 3) << "a non-interactable group above the button";
  group.SetEnabled(false);
  EXPECT_TRUE(button_->ActsOnTap());
}

// The hit test walks the tree from the top itself; it must answer as the drawing list read back
// to front does: canvases by sort order (equal orders in tree order), children over their
// parent, later siblings over earlier ones, nothing of a disabled canvas or an inactive object.
TEST_F(UiInputTest, TheHitIsTheTopmostTargetOfTheDrawingList) {
  auto& back = MakeCanvas("Back");
  auto& front = MakeCanvas("Front");
  auto& first = MakeCanvas("First");
  first.GetComponent<engine::Canvas>()->SetSortOrder(5);
  auto& later = MakeCanvas("Later");
  later.GetComponent<engine::Canvas>()->SetSortOrder(5);
  auto& off = MakeCanvas("Off");
  // The highest order of them all, with an image over the full screen. If its disabled canvas were
  // searched, it would win at each point below.
  off.GetComponent<engine::Canvas>()->SetSortOrder(9);
  auto image = [](SceneObject& parent, const std::string& name, Vec2 position, Vec2 size) {
    auto& o = MakeRect(parent, name, position, size);
    o.AddComponent<engine::Image>();
    return &o;
  };
  image(back, "Wide", {0, 0}, {540, 960});
  SceneObject* parent = image(front, "Parent", {0, 0}, {300, 300});
  image(*parent, "Child", {-100, 0}, {100, 100});
  // Same place as Child and a later sibling, so it would be hit first if it were active.
  SceneObject* hidden = image(*parent, "Hidden", {-100, 0}, {100, 100});
  hidden->SetActive(false);
  image(*parent, "Sibling", {100, 0}, {100, 100});
  image(*parent, "Over", {100, 0}, {100, 100});
  image(first, "One", {0, 300}, {100, 100});
  // Covers the same square as One on a canvas of equal sort order, so the canvas that comes later
  // in the tree decides.
  image(later, "Two", {0, 300}, {100, 100});
  image(off, "Cover", {0, 0}, {540, 960});
  off.GetComponent<engine::Canvas>()->SetEnabled(false);

  const struct {
    Vec2 point;
    const char* hit;
  } cases[] = {
      {{170, 480}, "Front/Parent/Child"},
      {{370, 480}, "Front/Parent/Over"},
      {{270, 400}, "Front/Parent"},
      {{270, 780}, "Later/Two"},
      {{20, 20}, "Back/Wide"},
  };
  for (const auto& c : cases) {
    SceneObject* hit = UiInput::HitTest(c.point);
    ASSERT_NE(hit, nullptr) << c.hit;
    EXPECT_EQ(hit->Path(), c.hit);
    // Works out the answer a second way: the drawing list runs back to front, so the first match
    // from its end is the topmost. A plain rectangle test is enough here, as no canvas in this
    // test clips or has a group that lets taps through.
    const auto items = engine::UiTree::Graphics(engine::Engine::Current());
    auto top = std::find_if(items.rbegin(), items.rend(), [&](const engine::DrawItem& item) {
      return engine::RectTransform::Of(item.graphic->Owner()).WorldRect().Contains(c.point);
    });
    ASSERT_NE(top, items.rend());
    EXPECT_EQ(&top->graphic->Owner(), hit) << "as the drawing list read back to front";
  }
}

// Several graphics on one object are met last to first, and each one refused lets the search go
// on to the one before it.
TEST_F(UiInputTest, OfTheGraphicsOnOneObjectTheLastTakenIsFound) {
  auto& ui = MakeCanvas("Top");
  ui.GetComponent<engine::Canvas>()->SetSortOrder(100);
  auto& o = MakeRect(ui, "Stack", {0, 0}, {100, 100});
  auto& under = o.AddComponent<engine::Image>();
  auto& middle = o.AddComponent<engine::Label>();
  auto& over = o.AddComponent<engine::Image>();
  const engine::Engine& engine = engine::Engine::Current();
  // Accepts one given graphic and refuses the others, or takes the first one offered when given
  // null. That shows both the order of the search and that it goes on after a refusal.
  const auto only = [&](const engine::Graphic* wanted) {
    return engine::UiTree::FindFromTop(engine, [wanted](const engine::DrawItem& item) {
      return !wanted || item.graphic == wanted;
    });
  };
  EXPECT_EQ(only(nullptr), &over);
  EXPECT_EQ(only(&middle), &middle);
  EXPECT_EQ(only(&under), &under);
  over.SetEnabled(false);
  EXPECT_EQ(only(nullptr), &middle) << "a disabled graphic is not drawn";
}

TEST_F(UiInputTest, WithTheUiInputOffNothingIsTapped) {
  UiInput::SetEnabled(false);
  EXPECT_EQ(UiInput::TapAt(OkPoint()), nullptr);
  Frame();
  EXPECT_EQ(clicks_, 0);
  EXPECT_EQ(Drive("tap UI/Panel/Ok"), "error: the UI input is off\n");
  engine_.GetInput().QueueBack();
  Frame();
  EXPECT_TRUE(engine_.GetInput().BackKeyDown()) << "the back key is not UI input";
  UiInput::SetEnabled(true);
  EXPECT_EQ(Drive("tap-label Nothing"), "error: no button labelled \"Nothing\"\n");
  EXPECT_EQ(Drive("tap UI/Panel/Ok"), "ok\n");
  // Exactly one click: the taps refused while the input was off are not made up for later.
  EXPECT_EQ(clicks_, 1);
}

TEST_F(UiInputTest, AToggleFlipsOnATapAndRaisesOnlyChanges) {
  auto& o = MakeRect(*engine_.FindByPath("UI/Panel"), "Switch", {0, 200}, {100, 50});
  o.AddComponent<engine::Image>();
  auto& check = MakeRect(o, "Check", {0, 0}, {20, 20}).AddComponent<engine::Image>();
  // The check lies over the middle of the switch, right where the tap goes. Left as a raycast
  // target it would be hit before the switch itself.
  check.SetRaycastTarget(false);
  auto& toggle = o.AddComponent<engine::Toggle>();
  toggle.SetGraphic(&check);
  std::vector<bool> changes;
  toggle.AddListener([&](bool on) { changes.push_back(on); });
  // Handing over the graphic already applies the state: the toggle is off, so the check is
  // disabled.
  EXPECT_FALSE(check.Enabled());
  // Sets the value it already has, so no listener is called.
  toggle.SetIsOn(false);
  EXPECT_TRUE(changes.empty());
  UiInput::TapAt({270, 680});
  Frame();
  EXPECT_EQ(changes, std::vector<bool>{true});
  EXPECT_TRUE(check.Enabled());
}

// A popup closes on the back key when it is the top of the game's back-button stack; the
// navigation goes back when the stack is empty. Both ask Input::TakeBackKey.
std::vector<SceneObject*> backStack;
// What the handlers did, in order. Like the stack it outlives a pass of the test, which clears
// both at its start.
std::vector<std::string> handled;

// Checks its place on the stack before it asks for the key, because asking takes the key away from
// the others. Once it has popped itself, a popup updated later in the same frame may find itself
// on top, but the key is gone by then.
class BackPopup : public engine::Behaviour {
 protected:
  void Update() override {
    if (!backStack.empty() && backStack.back() == &Owner() &&
        engine::Engine::Current().GetInput().TakeBackKey()) {
      backStack.pop_back();
      handled.push_back("close " + Owner().Name());
    }
  }
};

// Must look at the stack first for the same reason. When the last popup closes and this updates
// after it in the same frame, the stack is empty but the key is already taken, so one press does
// not also navigate.
class BackNavigation : public engine::Behaviour {
 protected:
  void Update() override {
    if (backStack.empty() && engine::Engine::Current().GetInput().TakeBackKey()) {
      handled.push_back("navigate");
    }
  }
};

TEST_F(UiInputTest, OneBackPressReachesOneHandlerWhateverTheOrderOfTheirSteps) {
  // Runs with the navigation added before the popups and after them, so the result cannot hang on
  // who updates first.
  for (bool navigationFirst : {true, false}) {
    backStack.clear();
    handled.clear();
    auto& host = SceneObject::Create("Host");
    if (navigationFirst) host.AddComponent<BackNavigation>();
    auto& first = SceneObject::Create("First", &host);
    first.AddComponent<BackPopup>();
    auto& second = SceneObject::Create("Second", &host);
    second.AddComponent<BackPopup>();
    if (!navigationFirst) host.AddComponent<BackNavigation>();
    backStack = {&first, &second};
    for (int press = 0; press < 3; ++press) {
      engine_.GetInput().QueueBack();
      // The second frame gives a press that was wrongly kept the chance to reach another handler.
      Frame(2);
    }
    EXPECT_EQ(handled, (Strings{"close Second", "close First", "navigate"})) << navigationFirst;
    // Otherwise the navigation of the first pass would still be there to take presses in the
    // second.
    engine::Destroy(host);
  }
}

}  // namespace
}  // namespace enginetest

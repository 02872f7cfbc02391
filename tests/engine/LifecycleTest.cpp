/*
 * Checks when behaviours get their steps: waking, enabling, starting, the frame steps, pausing,
 * quitting and destruction. Recorders write "label:Step" into a shared list, a test changes
 * objects or runs frames, and TakeSteps hands over what was added since the last call and empties
 * the list. A call of TakeSteps without a check therefore throws away setup steps. The hooks on a
 * recorder let a test act, or throw, from inside a step.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Prefs.h"
#include "tests/support/EngineTest.h"

namespace enginetest {
namespace {

using engine::SceneObject;
using testsupport::EngineTest;
using testsupport::Recorder;
using testsupport::Steps;
using testsupport::Strings;

class LifecycleTest : public EngineTest {};

TEST_F(LifecycleTest, StepsRunInOrderAndStartOnlyOnce) {
  auto& o = SceneObject::Create("A");
  o.AddComponent<Recorder>("a");
  EXPECT_EQ(TakeSteps(), (Strings{"a:Awake", "a:OnEnable"})) << "creation runs inside the add";
  Frame();
  // Start waits for the first frame and comes just before that frame's Update; the second frame
  // below has no Start.
  EXPECT_EQ(TakeSteps(), (Strings{"a:Start", "a:Update", "a:LateUpdate"}));
  Frame();
  EXPECT_EQ(TakeSteps(), (Strings{"a:Update", "a:LateUpdate"}));
}

TEST_F(LifecycleTest, FrameStepsFollowCreationOrderAndStartsComeFirst) {
  // The names run against the order of creation, so sorting by name would put y ahead of x and
  // fail. Each kind of step finishes for both behaviours before the next kind begins.
  auto& second = SceneObject::Create("Second");
  auto& first = SceneObject::Create("First");
  second.AddComponent<Recorder>("x");
  first.AddComponent<Recorder>("y");
  TakeSteps();
  Frame();
  EXPECT_EQ(TakeSteps(), (Strings{"x:Start", "y:Start", "x:Update", "y:Update", "x:LateUpdate",
                                  "y:LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesWhenFirstActivated) {
  auto& parent = SceneObject::Create("P");
  parent.SetActive(false);
  // The child itself is active, but its parent is not, so adding a behaviour here runs no step,
  // not even Awake.
  auto& child = SceneObject::Create("C", &parent);
  child.AddComponent<Recorder>("c");
  Frame();
  EXPECT_TRUE(TakeSteps().empty());
  EXPECT_FALSE(child.ActiveInHierarchy());
  // Activating the parent wakes the child inside this call; Start still waits for the next frame.
  parent.SetActive(true);
  EXPECT_EQ(TakeSteps(), (Strings{"c:Awake", "c:OnEnable"}));
  Frame();
  EXPECT_EQ(TakeSteps(), (Strings{"c:Start", "c:Update", "c:LateUpdate"}));
  parent.SetActive(false);
  parent.SetActive(true);
  EXPECT_EQ(TakeSteps(), (Strings{"c:OnDisable", "c:OnEnable"})) << "Awake runs once";
}

TEST_F(LifecycleTest, DisabledBehaviourWakesButNeitherStartsNorSteps) {
  auto& o = SceneObject::Create("A");
  auto& r = o.AddComponent<Recorder>("a");
  // By now Awake and OnEnable have run inside the add. Start is still owed and stays so until a
  // frame finds the behaviour enabled.
  r.SetEnabled(false);
  TakeSteps();
  Frame(2);
  EXPECT_TRUE(TakeSteps().empty());
  r.SetEnabled(true);
  Frame();
  EXPECT_EQ(TakeSteps(), (Strings{"a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}));
  // Once Start has run, switching off and on between frames gives only OnDisable and OnEnable,
  // with no second Start.
  r.SetEnabled(false);
  r.SetEnabled(true);
  Frame();
  EXPECT_EQ(TakeSteps(), (Strings{"a:OnDisable", "a:OnEnable", "a:Update", "a:LateUpdate"}));
}

TEST_F(LifecycleTest, BuildScopeWakesTheWholeTreeAfterItIsBuilt) {
  bool childSeenInAwake = false;
  {
    // While the scope is open no behaviour wakes; its end wakes the tree. That lets the root's
    // Awake find a child that is created after the root's behaviour was added.
    engine::Engine::BuildScope build;
    auto& root = SceneObject::Create("Root");
    auto& r = root.AddComponent<Recorder>("root");
    r.onAwake = [&] { childSeenInAwake = root.Find("Child") != nullptr; };
    auto& child = SceneObject::Create("Child", &root);
    child.AddComponent<Recorder>("child");
    auto& hidden = SceneObject::Create("Hidden", &root);
    hidden.AddComponent<Recorder>("hidden");
    // Hidden before the scope closes, so its recorder gets no step at all in this test.
    hidden.SetActive(false);
    EXPECT_TRUE(Steps().empty());
  }
  EXPECT_TRUE(childSeenInAwake);
  // Each behaviour finishes Awake and OnEnable before the next one wakes, parent before child.
  EXPECT_EQ(TakeSteps(), (Strings{"root:Awake", "root:OnEnable", "child:Awake", "child:OnEnable"}));
}

// As a popup built, hidden at once and shown again: each behaviour starts once, in the place it
// was first listed in, ahead of one made after it.
TEST_F(LifecycleTest, ATreeHiddenAndShownBeforeItsFirstFrameStartsOnceInItsFirstOrder) {
  SceneObject* root = nullptr;
  {
    engine::Engine::BuildScope build;
    root = &SceneObject::Create("Root");
    root->AddComponent<Recorder>("x");
    SceneObject::Create("Child", root).AddComponent<Recorder>("y");
  }
  // The scope above has closed, so x and y are awake and waiting for Start before z exists.
  SceneObject::Create("Later").AddComponent<Recorder>("z");
  root->SetActive(false);
  // Showing the tree again must keep the places of x and y among the waiting starts. Adding them
  // again at the end would run z:Start first, or start them twice.
  root->SetActive(true);
  EXPECT_EQ(TakeSteps(),
            (Strings{"x:Awake", "x:OnEnable", "y:Awake", "y:OnEnable", "z:Awake", "z:OnEnable",
                     "x:OnDisable", "y:OnDisable", "x:OnEnable", "y:OnEnable"}));
  Frame();
  EXPECT_EQ(TakeSteps(), (Strings{"x:Start", "y:Start", "z:Start", "x:Update", "y:Update",
                                  "z:Update", "x:LateUpdate", "y:LateUpdate", "z:LateUpdate"}));
}

TEST_F(LifecycleTest, BehaviourAddedDuringUpdateStartsNextFrame) {
  auto& o = SceneObject::Create("A");
  auto& r = o.AddComponent<Recorder>("a");
  r.onUpdate = [&] {
    r.onUpdate = nullptr;
    o.AddComponent<Recorder>("late");
  };
  TakeSteps();
  Frame();
  // A behaviour added during Update wakes inside the add but sits out the rest of the frame,
  // LateUpdate included, since its Start has not run.
  EXPECT_EQ(TakeSteps(),
            (Strings{"a:Start", "a:Update", "late:Awake", "late:OnEnable", "a:LateUpdate"}));
  Frame();
  // The late Start comes ahead of the older behaviour's Update, because starts run before updates
  // across all behaviours.
  EXPECT_EQ(TakeSteps(),
            (Strings{"late:Start", "a:Update", "late:Update", "a:LateUpdate", "late:LateUpdate"}));
}

// Has no frame steps of its own; it only fills places between the recorders.
class Silent : public engine::Behaviour {};

// Many behaviours without frame steps around a few with them: the steps still follow creation
// order after destructions close the gaps, and a behaviour switched on or off by an earlier one
// in the same frame takes or skips its step in that frame.
TEST_F(LifecycleTest, FrameStepsAmongManySilentBehavioursFollowEveryChange) {
  auto& o = SceneObject::Create("A");
  std::vector<SceneObject*> silent;
  for (int i = 0; i < 150; ++i) {
    silent.push_back(&SceneObject::Create("S", &o));
    silent.back()->AddComponent<Silent>();
  }
  auto& a = SceneObject::Create("a", &o).AddComponent<Recorder>("a");
  for (int i = 0; i < 70; ++i) SceneObject::Create("T", &o).AddComponent<Silent>();
  auto& b = SceneObject::Create("b", &o).AddComponent<Recorder>("b");
  auto& c = SceneObject::Create("c", &o).AddComponent<Recorder>("c");
  Frame();
  // Leaves 50 silent behaviours before a and 70 between a and b, so the recorders' positions shift
  // while their order must hold.
  for (int i = 0; i < 100; ++i) engine::Destroy(*silent[i]);
  TakeSteps();
  Frame();
  EXPECT_EQ(TakeSteps(), (Strings{"a:Update", "b:Update", "c:Update", "a:LateUpdate",
                                  "b:LateUpdate", "c:LateUpdate"}));
  // Runs before b and c have their turn. In the first frame both go off and miss their Update; in
  // the second b is already off and c comes back on in time for its Update, without a new Start.
  a.onUpdate = [&] {
    b.SetEnabled(false);
    c.SetEnabled(!c.Enabled());
  };
  Frame();
  EXPECT_EQ(TakeSteps(), (Strings{"a:Update", "b:OnDisable", "c:OnDisable", "a:LateUpdate"}));
  Frame();
  EXPECT_EQ(TakeSteps(),
            (Strings{"a:Update", "c:OnEnable", "c:Update", "a:LateUpdate", "c:LateUpdate"}));
}

TEST_F(LifecycleTest, ExceptionsAreContainedAtEveryStep) {
  auto& o = SceneObject::Create("Bad");
  auto& bad = o.AddComponent<Recorder>("bad");
  // The recorder notes the step before its hook throws, so the list still shows "bad:Update" in
  // both frames: a throw neither disables the behaviour nor stops those after it.
  bad.onUpdate = [] { throw std::runtime_error("update broke"); };
  auto& good = SceneObject::Create("Good").AddComponent<Recorder>("good");
  // A Start that throws counts as done: Update follows in the same frame and Start is not tried
  // again in the second.
  good.onStart = [] { throw std::runtime_error("start broke"); };
  TakeSteps();
  Frame(2);
  EXPECT_EQ(TakeSteps(), (Strings{"bad:Start", "good:Start", "bad:Update", "good:Update",
                                  "bad:LateUpdate", "good:LateUpdate", "bad:Update", "good:Update",
                                  "bad:LateUpdate", "good:LateUpdate"}));
  EXPECT_TRUE(log_.Has("Update of 'Bad'"));
  EXPECT_TRUE(log_.Has("update broke"));
  EXPECT_TRUE(log_.Has("start broke"));
}

TEST_F(LifecycleTest, PauseAndQuitReachWokenBehavioursAndSaveThePreferences) {
  SceneObject::Create("A").AddComponent<Recorder>("a");
  auto& sleeping = SceneObject::Create("B");
  // Set inactive before the recorder is added, so b never wakes and must be missing from the
  // pause, quit and destroy steps below.
  sleeping.SetActive(false);
  sleeping.AddComponent<Recorder>("b");
  Frame();
  TakeSteps();
  // Nothing here asks for a save; the write comes from pausing. The file keeps each value under
  // the name of its type, which is what the search below looks for.
  engine::Prefs::SetInt("k", 1);
  engine_.SetPaused(true);
  engine_.SetPaused(false);
  EXPECT_EQ(TakeSteps(), (Strings{"a:Pause", "a:Resume"}));
  EXPECT_NE(files_.Files()["data/preferences.json"].find("{\"int\":1}"), std::string::npos)
      << "pausing flushes";
  engine::Prefs::SetInt("k", 2);
  auto& quitter = SceneObject::Create("Q").AddComponent<Recorder>("q");
  quitter.onUpdate = [] { engine::Application::Quit(); };
  TakeSteps();
  Frame();
  EXPECT_TRUE(engine_.HasQuit()) << "the quit happens at the end of the frame";
  // The frame in which Quit is called still runs to the end of LateUpdate. Then each woken
  // behaviour gets Quit, and only after that are the objects taken down, each with OnDisable
  // before OnDestroy.
  EXPECT_EQ(TakeSteps(),
            (Strings{"q:Start", "a:Update", "q:Update", "a:LateUpdate", "q:LateUpdate", "a:Quit",
                     "q:Quit", "a:OnDisable", "a:OnDestroy", "q:OnDisable", "q:OnDestroy"}))
      << "a behaviour that never woke gets no destroy step";
  EXPECT_NE(files_.Files()["data/preferences.json"].find("{\"int\":2}"), std::string::npos)
      << "quitting flushes";
  EXPECT_TRUE(engine_.Roots().empty());
}

TEST_F(LifecycleTest, OpenedUrlsAreRecorded) {
  // Also fixes the identifier the test engine reports, as it is joined into the recorded text.
  engine::Application::OpenUrl("market://details?id=" + engine::Application::Identifier());
  EXPECT_EQ(engine::Application::OpenedUrls(), (Strings{"market://details?id=com.example.app"}));
}

}  // namespace
}  // namespace enginetest

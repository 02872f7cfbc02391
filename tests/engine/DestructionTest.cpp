/*
 * Checks when destroyed objects and components really go, and what survives a scene change. A
 * destroy asked for inside a callback waits for the end of the frame, while one asked for between
 * frames acts at once. Recorder components note their callbacks in a shared list, which TakeSteps
 * hands over, so a test empties it before the part it wants to compare. Ref handles show from
 * outside whether their target still lives.
 */
#include "tests/support/EngineTest.h"

namespace enginetest {
namespace {

using engine::Ref;
using engine::SceneObject;
using testsupport::EngineTest;
using testsupport::Recorder;
using testsupport::Strings;

class DestructionTest : public EngineTest {};

TEST_F(DestructionTest, DestroyIsDeferredToTheEndOfTheFrame) {
  auto& victim = SceneObject::Create("Victim");
  auto& child = SceneObject::Create("Child", &victim);
  child.AddComponent<Recorder>("child");
  Ref<SceneObject> victimRef(victim), childRef(child);
  bool liveInLateStep = false;
  auto& killer = SceneObject::Create("Killer").AddComponent<Recorder>("killer");
  killer.onUpdate = [&] {
    killer.onUpdate = nullptr;
    engine::Destroy(victim);
  };
  // The late step runs after the update that asked for the destroy, in the same frame, so both the
  // handle and the path lookup must still reach the child.
  killer.onLateUpdate = [&] {
    liveInLateStep = childRef && engine_.FindByPath("Victim/Child") != nullptr;
  };
  Frame();
  EXPECT_TRUE(liveInLateStep) << "still live until the end of the frame";
  EXPECT_FALSE(victimRef);
  EXPECT_FALSE(childRef);
  EXPECT_EQ(engine_.FindByPath("Victim"), nullptr);
  auto steps = TakeSteps();
  // Only the last two entries are compared, because the creation and frame steps stand before
  // them.
  EXPECT_EQ(Strings(steps.end() - 2, steps.end()), (Strings{"child:OnDisable", "child:OnDestroy"}));
  EXPECT_THROW(victimRef->Name(), engine::MissingObjectError);
}

TEST_F(DestructionTest, DestroyingAComponentKeepsItsObject) {
  auto& o = SceneObject::Create("O");
  EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
  auto& first = o.AddComponent<Recorder>("first");
  EXPECT_EQ(o.GetComponent<Recorder>(), &first) << "a lookup before the component was added";
  auto& second = o.AddComponent<Recorder>("second");
  Ref<Recorder> firstRef(first);
  Frame();
  // Drops the steps of creation and of the first frame, so the next comparison sees those of the
  // destroy alone.
  TakeSteps();
  engine::Destroy(first);
  EXPECT_EQ(TakeSteps(), (Strings{"first:OnDisable", "first:OnDestroy"}))
      << "between frames and outside callbacks it happens at once";
  EXPECT_FALSE(firstRef);
  ASSERT_EQ(o.ComponentCount(), 1u);
  EXPECT_EQ(o.GetComponent<Recorder>(), &second) << "the lookups forget a removed component";
  Frame();
  EXPECT_EQ(TakeSteps(), (Strings{"second:Update", "second:LateUpdate"}));
}

// The singleton pattern: a duplicate removes itself in its creation step while a scene loads.
class Single : public engine::Behaviour {
 public:
  static inline Ref<Single> instance;
  int updates = 0;

 protected:
  void Awake() override {
    // The first component to wake finds no instance and takes the place; a later one finds another
    // and destroys itself, leaving its object.
    if (instance && instance.Get() != this) {
      engine::Destroy(*this);
      return;
    }
    instance = this;
  }
  void Update() override { ++updates; }
};

TEST_F(DestructionTest, DuplicateRemovedInItsCreationStepNeverSteps) {
  // The handle is static and outlasts an engine, so an earlier value is cleared before the scene
  // loads.
  Single::instance.Reset();
  engine_.Scenes().Register("S", [] {
    SceneObject::Create("One").AddComponent<Single>();
    SceneObject::Create("Two").AddComponent<Single>();
  });
  engine_.Scenes().Load("S");
  auto* two = engine_.FindByPath("Two");
  ASSERT_NE(two, nullptr) << "only the component goes";
  EXPECT_EQ(two->GetComponent<Single>(), nullptr);
  EXPECT_EQ(Single::instance->Owner().Name(), "One");
  Frame();
  EXPECT_EQ(Single::instance->updates, 1);
}

TEST_F(DestructionTest, SceneChangeKeepsOnlySurvivorsAndRunsFirstLoadHooksOnce) {
  // Hooks are process-wide: count through a static so later engines stay safe.
  static int hooks = 0;
  engine::SceneManager::AddFirstLoadHook([] { ++hooks; });
  const int before = hooks;
  engine_.Scenes().Register("A", [] {
    SceneObject::Create("Keeper").MarkSurvivesSceneChange();
    SceneObject::Create("Temp").AddComponent<Recorder>("temp");
  });
  engine_.Scenes().Register("B", [] { SceneObject::Create("FromB"); });
  engine_.Scenes().Load("A");
  EXPECT_EQ(engine_.Scenes().ActiveName(), "A");
  EXPECT_EQ(hooks, before + 1);
  auto& switcher = SceneObject::Create("Switch").AddComponent<Recorder>("switch");
  // A number picks the scene by order of registration: A is 0 and B is 1. The call comes from an
  // update, and the change is complete when Frame returns.
  switcher.onUpdate = [&] { engine_.Scenes().Load(size_t{1}); };
  Frame();
  EXPECT_EQ(engine_.Scenes().ActiveIndex(), 1);
  Strings names;
  for (auto& root : engine_.Roots()) names.push_back(root->Name());
  // Temp and Switch belonged to scene A and went with it; Keeper was marked and stands before what
  // B creates.
  EXPECT_EQ(names, (Strings{"Keeper", "FromB"}));
  EXPECT_EQ(hooks, before + 1) << "once per engine";
  EXPECT_FALSE(engine_.Scenes().Load("Nowhere"));
  EXPECT_TRUE(log_.Has("Nowhere"));
}

}  // namespace
}  // namespace enginetest

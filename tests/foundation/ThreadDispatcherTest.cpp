/*
 * Exercises the queue of ThreadDispatcher: a worker or the test itself adds actions, and a frame
 * runs them in the order they were added. The actions append to ran_, which each test then
 * compares with the expected order. The queue is not tied to a scene: actions can be added before
 * the first one is loaded, and the dispatcher stays through later loads.
 */
#include <stdexcept>
#include <thread>

#include "foundation/ThreadDispatcher.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::SceneObject;
using Tarvo::TarvoLibs::Utils::ThreadDispatcher;
using testsupport::EngineTest;
using testsupport::Strings;

class ThreadDispatcherTest : public EngineTest {
 protected:
  ThreadDispatcherTest() {
    engine_.Scenes().Register("First", [] { SceneObject::Create("Scenery"); });
    engine_.Scenes().Register("Second", [] { SceneObject::Create("Other"); });
  }
  // One frame may not be enough, since an action that throws leaves those behind it queued. They
  // hold `this`, so they have to run before ran_ is destroyed.
  ~ThreadDispatcherTest() override { Frame(3); }  // nothing is left for the next test

  // Queues an action that appends `what` when a frame runs it. The text is captured by value, as
  // the caller's string may be gone by then.
  void Add(const std::string& what) {
    ThreadDispatcher::AddAction([this, what] { ran_.push_back(what); });
  }

  Strings ran_;
};

TEST_F(ThreadDispatcherTest, ActionsFromAWorkerBeforeTheFirstSceneRunInOrderInItsFirstFrame) {
  std::thread worker([this] {
    for (int i = 0; i < 100; ++i) Add(std::to_string(i));
  });
  // Joining first makes sure that all 100 actions are queued before any frame or scene.
  worker.join();
  Frame();
  EXPECT_TRUE(ran_.empty()) << "no dispatcher before the first scene";
  engine_.Scenes().Load("First");
  int dispatchers = 0;
  for (auto& root : engine_.Roots()) dispatchers += root->Name() == "ThreadDispatcher";
  EXPECT_EQ(dispatchers, 2) << "the game's dispatcher and the library's idle one";
  Frame();
  ASSERT_EQ(ran_.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(ran_[i], std::to_string(i));
}

TEST_F(ThreadDispatcherTest, AnActionAddedDuringTheDrainRunsInTheSameFrameAfterTheQueuedOnes) {
  engine_.Scenes().Load("First");
  ThreadDispatcher::AddAction([this] {
    ran_.push_back("first");
    // "second" is already waiting when this runs, so "added" lands behind it.
    Add("added");
  });
  Add("second");
  Frame();
  EXPECT_EQ(ran_, (Strings{"first", "second", "added"}));
}

TEST_F(ThreadDispatcherTest, AThrowingActionEndsTheDrainUntilTheNextFrame) {
  engine_.Scenes().Load("First");
  Add("before");
  ThreadDispatcher::AddAction([] { throw std::runtime_error("action broke"); });
  Add("after");
  Frame();
  EXPECT_EQ(ran_, (Strings{"before"}));
  EXPECT_TRUE(log_.Has("action broke"));
  // The action that threw is not run again; the drain goes on with "after".
  Frame();
  EXPECT_EQ(ran_, (Strings{"before", "after"}));
}

TEST_F(ThreadDispatcherTest, SurvivesSceneChangesAndRemovesALaterDuplicateObject) {
  engine_.Scenes().Load("First");
  engine_.Scenes().Load("Second");
  EXPECT_NE(engine_.FindByPath("ThreadDispatcher"), nullptr);
  EXPECT_EQ(engine_.FindByPath("Scenery"), nullptr);
  auto& duplicate = SceneObject::Create("Placed");
  // The dispatcher that outlived both loads is still there, so this one is the duplicate.
  duplicate.AddComponent<ThreadDispatcher>();
  engine::Ref<SceneObject> placed(duplicate);
  Add("once");
  Frame();
  EXPECT_FALSE(placed) << "the duplicate's whole object goes";
  EXPECT_EQ(ran_, (Strings{"once"}));
}

}  // namespace

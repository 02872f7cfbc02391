// The popup queue on its own: the serving order, the types that go on and those that stop, the
// hooks and the delay, emptying the queues, and popups that go away without closing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "story/data/DataManagerNEW.h"
#include "story/popups/CloseablePopup.h"
#include "story/popups/IGameplayPopup.h"
#include "story/popups/PopupManager.h"
#include "tests/support/EngineTest.h"

namespace {

using game::PopupManager;
using PopupType = PopupManager::PopupType;

// Names of the shown popups, in the order of their Show calls. The list is static and outlives a
// test, so the fixture clears it.
std::vector<std::string>& Shown() {
  static std::vector<std::string> shown;
  return shown;
}

// Stands in for a real popup: it records when it is shown and closes only when a test says so.
class FakePopup : public game::CloseablePopup, public game::IGameplayPopup {
 public:
  explicit FakePopup(std::string name) : name_(std::move(name)) {}
  IGameplayPopup& Show(OnClosed onClosed) override {
    Open();
    // The callback is kept until Close, which hands it on. This is how the queue learns that it
    // may go on.
    onClosed_ = std::move(onClosed);
    Owner().SetActive(true);
    Shown().push_back(name_);
    return *this;
  }
  void Close() override { DestroyAndNotify(onClosed_); }

 private:
  std::string name_;
  OnClosed onClosed_;
};

class PopupQueueTest : public testsupport::EngineTest {
 protected:
  PopupQueueTest() {
    game::DataManagerNEW::ResetProcessState();
    Shown().clear();
    // The queue is created after the reset, so it starts from clean state. Its object is also the
    // parent of the popups made below.
    queue_ = &engine::SceneObject::Create("Popups").AddComponent<PopupManager>();
  }
  ~PopupQueueTest() override { game::DataManagerNEW::ResetProcessState(); }

  FakePopup& Make(const std::string& name) {
    auto& object = engine::SceneObject::Create(name, &queue_->Owner());
    // The object is switched off before the popup is added, so it stays hidden until Show
    // activates it.
    object.SetActive(false);
    return object.AddComponent<FakePopup>(name);
  }
  // The entry is taken by value, so a test can pass the same one several times.
  FakePopup& Add(const std::string& name, PopupType type,
                 PopupManager::PopupQueueObject entry = {}) {
    FakePopup& popup = Make(name);
    queue_->AddPopupQueue(popup, type, std::move(entry));
    return popup;
  }
  // Closes the popup on top of the back-button stack, then lets the chain go on.
  void CloseTop() {
    auto& stack = game::DataManagerNEW::CurrentBackButtonTarget();
    // A failed assertion leaves only this helper, not the test that called it.
    ASSERT_FALSE(stack.empty());
    stack.back()->GetComponent<FakePopup>()->Close();
    // Gives the closed popup time to go and the next one time to appear, since a served popup
    // shows a frame later.
    Frame(2);
  }

  PopupManager* queue_;
};

// The first popup is served at once because nothing is waiting. The others are added out of order
// while it is open, so their types decide what follows, and equal types keep the order in which
// they were added.
TEST_F(PopupQueueTest, TypesAreServedInTheirOrderAndGoOnOrStop) {
  Add("important", PopupType::Important);
  EXPECT_TRUE(Shown().empty()) << "a served popup shows in the next frame";
  Frame();
  ASSERT_EQ(Shown(), testsupport::Strings{"important"});
  EXPECT_EQ(queue_->popupShowedCounter, 1);
  Add("finish", PopupType::FinishGame);
  Add("other1", PopupType::Other);
  Add("offer", PopupType::OfferRemoveAds);
  Add("other2", PopupType::Other);
  Add("tutorial", PopupType::Tutorial);
  Frame(2);
  EXPECT_EQ(Shown().size(), 1u) << "entries wait while a popup is on screen";
  // The four calls close important, tutorial, other1 and other2, which leaves finish on screen.
  for (int i = 0; i < 4; ++i) CloseTop();
  EXPECT_EQ(Shown(), (testsupport::Strings{"important", "tutorial", "other1", "other2", "finish"}));
  CloseTop();
  EXPECT_EQ(Shown().size(), 5u) << "the end of a life stops the chain";
  EXPECT_EQ(queue_->popupShowedCounter, 0);
  // The offer is still queued after the stop. An explicit call is needed to start the chain again.
  queue_->ShowNextPopup();
  Frame();
  EXPECT_EQ(Shown().back(), "offer");
}

TEST_F(PopupQueueTest, ATutorialThatSaysSoEndsTheChain) {
  PopupManager::PopupQueueObject last;
  // Closing a tutorial normally leads to the next popup. This subtype stops there, and "other"
  // stays queued until ShowNextPopup is called.
  last.subPopupType = PopupManager::PopupTypeSub::DontCallShowNextPopup;
  Add("welcome", PopupType::Tutorial, last);
  Add("other", PopupType::Other);
  Frame();
  CloseTop();
  EXPECT_EQ(Shown(), testsupport::Strings{"welcome"});
  queue_->ShowNextPopup();
  Frame();
  EXPECT_EQ(Shown(), (testsupport::Strings{"welcome", "other"}));
}

TEST_F(PopupQueueTest, HooksRunAroundThePopupAndItsDelayIsWaited) {
  std::vector<std::string> steps;
  PopupManager::PopupQueueObject entry;
  // Half a second lies between the two checks: after 25 frames the popup is still hidden, after 35
  // it has been shown.
  entry.delayAmount = 0.5f;
  entry.beforeMethodDelegate = [&] { steps.push_back("before"); };
  entry.afterMethodDelegate = [&] { steps.push_back("after"); };
  Add("delayed", PopupType::Other, entry);
  // The first hook runs as soon as the entry is served, before the delay. The second one waits
  // until the popup has closed.
  EXPECT_EQ(steps, testsupport::Strings{"before"});
  Frame(25);
  EXPECT_TRUE(Shown().empty());
  Frame(10);
  EXPECT_EQ(Shown(), testsupport::Strings{"delayed"});
  CloseTop();
  EXPECT_EQ(steps, (testsupport::Strings{"before", "after"}));
}

TEST_F(PopupQueueTest, AnEntryOnlyOnceIsNotAddedTwice) {
  // Keeps the screen occupied, so the tutorial entries stay in their queue and can be counted.
  Add("first", PopupType::Important);
  Frame();
  PopupManager::PopupQueueObject once;
  once.onlyOnceAdd = true;
  Add("hand", PopupType::Tutorial, once);
  // This is a different popup object, yet the entry is refused because one of its type is already
  // waiting. Comparing the objects would not find the duplicate.
  FakePopup& second = Add("hand again", PopupType::Tutorial, once);
  EXPECT_EQ(queue_->popupQueue[PopupType::Tutorial].size(), 1u);
  EXPECT_FALSE(second.Owner().ActiveSelf());
}

TEST_F(PopupQueueTest, EmptiedQueuesDropTheirPopupsWhileTheOneOnScreenStillCounts) {
  Add("open", PopupType::Important);
  Frame();
  engine::Ref<engine::SceneObject> dropped(&Add("dropped", PopupType::Other).Owner());
  // Drops the waiting entry and its popup object, but not the one on screen. The counter stays at
  // 1, so "later" has to wait until "open" is closed.
  queue_->ResetPopupQuee();
  Frame();
  EXPECT_FALSE(dropped) << "a dropped popup is never shown";
  EXPECT_EQ(queue_->popupShowedCounter, 1);
  Add("later", PopupType::Other);
  Frame(2);
  EXPECT_EQ(Shown(), testsupport::Strings{"open"});
  CloseTop();
  EXPECT_EQ(Shown(), (testsupport::Strings{"open", "later"}));
}

TEST_F(PopupQueueTest, APopupDestroyedWithoutClosingStopsCounting) {
  FakePopup& gone = Add("gone", PopupType::Other);
  Frame();
  ASSERT_EQ(queue_->popupShowedCounter, 1);
  // Destroying the object directly bypasses Close, so the popup doesn't pass on its callback
  // there. The counter must still fall to 0, or "next" would wait forever. The reference must not
  // be used after this.
  engine::Destroy(gone.Owner());
  Frame();
  EXPECT_EQ(queue_->popupShowedCounter, 0);
  Add("next", PopupType::Other);
  Frame();
  EXPECT_EQ(Shown(), (testsupport::Strings{"gone", "next"})) << "the chain is idle again";
}

TEST_F(PopupQueueTest, AChoiceResultIsShownInTheSameFrame) {
  // This type doesn't wait for the next frame: the popup is shown and counted before Add returns.
  Add("result", PopupType::ChoiceResult);
  EXPECT_EQ(Shown(), testsupport::Strings{"result"});
  EXPECT_EQ(queue_->popupShowedCounter, 1);
  CloseTop();
  EXPECT_EQ(queue_->popupShowedCounter, 0);
}

}  // namespace

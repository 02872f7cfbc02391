/*
 * Checks that SingletonBehaviour keeps one registered component per concrete type, drops a surplus
 * one and lets a later one take over from a destroyed one. The tests build objects in a test
 * engine, move it on with Frame() or scene loads, and compare instance() with the component that
 * should be registered. Registration is visible as soon as AddComponent returns, while a surplus
 * component stays until the end of the frame.
 */
#include "foundation/SingletonBehaviour.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::SceneObject;
using Tarvo::TarvoLibs::Utils::SingletonBehaviour;
using testsupport::EngineTest;

class Manager : public SingletonBehaviour<Manager> {
 public:
  bool ownStepRan = false;

 protected:
  void Awake() override {
    // The base step returns normally for a surplus component too, so the lines after it also run
    // for a Manager that is about to be removed.
    SingletonBehaviour::Awake();
    ownStepRan = true;
  }
};

class OtherManager : public SingletonBehaviour<OtherManager> {};

class SingletonBehaviourTest : public EngineTest {};

TEST_F(SingletonBehaviourTest, TheSecondManagerLosesOnlyItsComponentAtTheEndOfTheFrame) {
  auto& first = SceneObject::Create("First").AddComponent<Manager>();
  auto& secondObject = SceneObject::Create("Second");
  secondObject.AddComponent<OtherManager>();
  auto& second = secondObject.AddComponent<Manager>();
  // Ref turns false once its component is gone, so it can still be tested after Frame(), when
  // `second` must not be used.
  engine::Ref<Manager> secondRef(second);
  EXPECT_TRUE(second.ownStepRan) << "the subclass's step goes on after the base step";
  EXPECT_EQ(Manager::instance(), &first);
  EXPECT_TRUE(secondRef) << "removed at the end of the frame";
  Frame();
  EXPECT_FALSE(secondRef);
  EXPECT_TRUE(secondObject.IsAlive());
  EXPECT_NE(secondObject.GetComponent<OtherManager>(), nullptr);
  EXPECT_EQ(Manager::instance(), &first);
  EXPECT_EQ(OtherManager::instance(), secondObject.GetComponent<OtherManager>())
      << "one registration per type";
}

TEST_F(SingletonBehaviourTest, AManagerAfterADestroyedOneRegistersItself) {
  engine_.Scenes().Register("Town", [] { SceneObject::Create("Menu").AddComponent<Manager>(); });
  engine_.Scenes().Load("Town");
  Manager* old = Manager::instance();
  ASSERT_NE(old, nullptr);
  // The second load replaces the Menu object, so its new Manager has to take over from a destroyed
  // holder.
  engine_.Scenes().Load("Town");
  ASSERT_NE(Manager::instance(), nullptr);
  EXPECT_EQ(Manager::instance(), engine_.FindByPath("Menu")->GetComponent<Manager>());
  engine::Destroy(Manager::instance()->Owner());
  EXPECT_EQ(Manager::instance(), nullptr) << "a destroyed manager reads as none";
}

}  // namespace

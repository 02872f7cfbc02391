/*
 * Checks the scene tree: looking objects up by path, name and component, the order of siblings,
 * the active flag that parents pass down, and positions through nested transforms. The transform
 * tests move one child between parents, so each expected value builds on the steps before it.
 */
#include "tests/support/EngineTest.h"

namespace enginetest {
namespace {

using engine::SceneObject;
using engine::Vec3;
using testsupport::EngineTest;
using testsupport::Recorder;

class HierarchyTest : public EngineTest {};

// The tolerance absorbs the rounding that turns and divisions by a scale bring in.
void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4);
  EXPECT_NEAR(a.y, b.y, 1e-4);
  EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST_F(HierarchyTest, PathsFindAndSiblingOrder) {
  auto& root = SceneObject::Create("Canvas");
  auto& panel = SceneObject::Create("Panel", &root);
  auto& a = SceneObject::Create("A", &panel);
  auto& b = SceneObject::Create("B", &panel);
  EXPECT_EQ(b.Path(), "Canvas/Panel/B");
  EXPECT_EQ(engine_.FindByPath("Canvas/Panel/A"), &a);
  EXPECT_EQ(root.Find("Panel/B"), &b);
  EXPECT_EQ(root.Find("Panel/C"), nullptr);
  b.SetAsFirstSibling();
  EXPECT_EQ(&panel.Child(0), &b);
  EXPECT_EQ(a.SiblingIndex(), 1u);
  a.SetParent(nullptr);
  EXPECT_EQ(engine_.FindByPath("A"), &a);
  // B is a child of Panel, so this would close a loop. The call changes nothing and logs the
  // refusal.
  panel.SetParent(&b);
  EXPECT_EQ(panel.Parent(), &root) << "refused: below itself";
  EXPECT_TRUE(log_.Has("below itself"));
}

TEST_F(HierarchyTest, EffectiveActiveFlagAndFindingComponents) {
  auto& root = SceneObject::Create("Root");
  auto& hidden = SceneObject::Create("Hidden", &root);
  auto& deep = SceneObject::Create("Deep", &hidden);
  deep.AddComponent<Recorder>();
  root.AddComponent<Recorder>();
  hidden.SetActive(false);
  EXPECT_TRUE(deep.ActiveSelf());
  EXPECT_FALSE(deep.ActiveInHierarchy());
  // True also counts components on inactive objects, here the one on Deep below Hidden.
  EXPECT_EQ(engine_.FindAll<Recorder>(true).size(), 2u);
  EXPECT_EQ(engine_.FindAll<Recorder>(false).size(), 1u);
  EXPECT_EQ(engine_.FindActiveByName("Deep"), nullptr);
  deep.SetParent(&root);
  EXPECT_TRUE(deep.ActiveInHierarchy()) << "moving out of an inactive parent activates";
  EXPECT_EQ(engine_.FindActiveByName("Deep"), &deep);
  // The search starts at the object itself, so Deep's own component wins over the one on Root.
  EXPECT_EQ(deep.GetComponentInParent<Recorder>(), deep.GetComponent<Recorder>());
}

TEST_F(HierarchyTest, WorldPositionThroughScaledAndTurnedParents) {
  auto& parent = SceneObject::Create("P");
  parent.GetTransform().SetLocalPosition({10, 0, 0});
  parent.GetTransform().SetLocalScale({2, 2, 1});
  auto& child = SceneObject::Create("C", &parent);
  child.GetTransform().SetLocalPosition({1, 1, 0});
  // Scale first, then offset: 10 + 2 * 1 = 12 and 0 + 2 * 1 = 2.
  ExpectNear(child.GetTransform().Position(), {12, 2, 0});
  parent.GetTransform().SetLocalEulerAngles({0, 180, 0});
  ExpectNear(child.GetTransform().Position(), {8, 2, 0});  // turned to face the other way
  child.GetTransform().SetPosition({4, 6, 0});
  // The way back: (4, 6) less the parent's (10, 0) is (-6, 6), turned back (6, 6), and halved by
  // the scale (3, 3).
  ExpectNear(child.GetTransform().LocalPosition(), {3, 3, 0});
  auto& other = SceneObject::Create("O");
  other.GetTransform().SetLocalPosition({-5, 5, 0});
  // True keeps the world position, so the local one becomes (4 + 5, 6 - 5) = (9, 1). False,
  // further down, keeps the local one.
  child.SetParent(&other, true);
  ExpectNear(child.GetTransform().Position(), {4, 6, 0});
  ExpectNear(child.GetTransform().LocalPosition(), {9, 1, 0});
  child.SetParent(&parent, false);
  ExpectNear(child.GetTransform().LocalPosition(), {9, 1, 0});
  // Just the parent's scale: keeping the world position earlier did not write a scale into the
  // child.
  ExpectNear(child.GetTransform().LossyScale(), {2, 2, 1});
}

TEST_F(HierarchyTest, FlatScaleMapsItsAxisToZero) {
  auto& flat = SceneObject::Create("Flat");
  flat.GetTransform().SetLocalScale({1, 1, 0});
  auto& child = SceneObject::Create("C", &flat);
  // A scale of 0 cannot be divided out, so the local z becomes 0 and the 5 is lost. The position
  // read back differs from the one set.
  child.GetTransform().SetPosition({3, 4, 5});
  ExpectNear(child.GetTransform().LocalPosition(), {3, 4, 0});
  ExpectNear(child.GetTransform().Position(), {3, 4, 0});
}

}  // namespace
}  // namespace enginetest

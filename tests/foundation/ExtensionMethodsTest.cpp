/*
 * Covers the helpers for mapping numbers, random picks, counting children, image sprites, colours
 * and bounce animations, and the TransformFollow component. The mapping tests are pure arithmetic;
 * the others run on the engine fixture, where bounces and following take effect only as frames
 * advance. The plain bounce switches the global UiInput off and on, so its state is checked during
 * and after the animation.
 */
#include <array>

#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"
#include "foundation/ExtensionMethods.h"
#include "foundation/TransformFollow.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::SceneObject;
using engine::UiInput;
using Tarvo::TarvoLibs::Utils::ExtensionMethods;
using testsupport::EngineTest;

class ExtensionMethodsTest : public EngineTest {
 protected:
  void Seconds(double s) { Frame(static_cast<int>(s * 60 + 0.5)); }
};

TEST(MapTest, LinearMapsClampedAndInverse) {
  EXPECT_FLOAT_EQ(ExtensionMethods::Map(5, 0, 10, 100, 200), 150);
  // The input lies one and a half ranges from the start and is extrapolated; the clamped form
  // below stops at 1.
  EXPECT_FLOAT_EQ(ExtensionMethods::Map(15, 0, 10, 0, 1), 1.5f);
  EXPECT_FLOAT_EQ(ExtensionMethods::MapClamped(15, 0, 10, 0, 1), 1);
  EXPECT_FLOAT_EQ(ExtensionMethods::MapClamped(-5, 0, 10, 0, 1), 0);
  // The inverse form counts from the far end: 2.5 is a quarter of 0 to 10, so the result is 100 -
  // 25 = 75.
  EXPECT_FLOAT_EQ(ExtensionMethods::MapInverse(2.5f, 0, 10, 0, 100), 75);
  EXPECT_FLOAT_EQ(ExtensionMethods::MapClampedInverse(2.5f, 0, 10, 0, 100), 75);
  // An input of 20 is first clamped to 10, the end of the range, which the inverse form maps to 0.
  EXPECT_FLOAT_EQ(ExtensionMethods::MapClampedInverse(20, 0, 10, 0, 100), 0);
}

TEST_F(ExtensionMethodsTest, RandomPicksDrawFromTheWholeRange) {
  // A fixed seed makes the draws repeatable. With 300 draws over three values about 100 each are
  // expected, so the floor of 50 leaves ample room.
  engine::Random::Seed(3);
  std::vector<int> list{10, 20, 30};
  std::array<int, 3> seen{};
  // Maps the values 10, 20 and 30 to the slots 0, 1 and 2.
  for (int i = 0; i < 300; ++i) ++seen[ExtensionMethods::GetRandom(list) / 10 - 1];
  for (int count : seen) EXPECT_GT(count, 50);
  // An empty list gives index 0 without raising, so callers must check for emptiness before they
  // use the index; GetRandom itself throws.
  EXPECT_EQ(ExtensionMethods::GetRandomIndex(std::vector<int>{}), 0);
  std::vector<int> none;
  EXPECT_THROW(ExtensionMethods::GetRandom(none), std::out_of_range);
  std::array<std::string, 1> one{"only"};
  EXPECT_EQ(ExtensionMethods::GetRandom(one), "only");
}

TEST_F(ExtensionMethodsTest, ActiveChildrenCountByTheirOwnFlag) {
  auto& parent = SceneObject::Create("Row");
  SceneObject::Create("A", &parent);
  SceneObject::Create("B", &parent).SetActive(false);
  SceneObject::Create("C", &parent).AddComponent<engine::LayoutElement>().SetIgnoreLayout(true);
  SceneObject::Create("Grandchild", &parent.Child(0));
  parent.SetActive(false);
  // A and C count, B is switched off and the grandchild is not a direct child. Passing true also
  // leaves out C, which ignores the layout.
  EXPECT_EQ(ExtensionMethods::activeChildCount(parent.GetTransform(), false), 2)
      << "an active child of an inactive parent counts";
  EXPECT_EQ(ExtensionMethods::activeChildCount(parent.GetTransform(), true), 1);
}

TEST_F(ExtensionMethodsTest, SpriteSettersSizeShowAndPivotTheImage) {
  auto& image = SceneObject::Create("Icon").AddComponent<engine::Image>();
  const engine::Sprite sprite{"Icons/star", "star.png", {40, 20}, {10, 5}};
  ExtensionMethods::SetSpriteNativeNullPivot(image, sprite);
  auto& rect = engine::RectTransform::Of(image.Owner());
  EXPECT_EQ(rect.Size(), (engine::Vec2{40, 20}));
  // The sprite's pivot is in pixels and the rect's is a fraction of the size: 10/40 and 5/20 both
  // give 0.25.
  EXPECT_EQ(rect.Pivot(), (engine::Vec2{0.25f, 0.25f}));
  EXPECT_TRUE(image.Enabled());
  ExtensionMethods::SetSpriteNativeNullPivot(image, engine::Sprite{});
  EXPECT_FALSE(image.Enabled()) << "no sprite hides the image";
  // Clearing the sprite leaves the pivot of the previous one in place.
  EXPECT_EQ(rect.Pivot(), (engine::Vec2{0.25f, 0.25f}));
  ExtensionMethods::SetSpriteNativeSizeHideNull(image, sprite);
  EXPECT_TRUE(image.Enabled());
}

TEST_F(ExtensionMethodsTest, ColourCopiesReplaceOnlyTheGivenChannels) {
  const engine::Color c{0.1f, 0.2f, 0.3f, 0.4f};
  EXPECT_EQ(ExtensionMethods::Set(c, std::nullopt, std::nullopt, std::nullopt, 1),
            (engine::Color{0.1f, 0.2f, 0.3f, 1}));
  // A given 0 is a value and not an omission, so red becomes 0 while the omitted channels keep
  // theirs.
  EXPECT_EQ(ExtensionMethods::Set(c, 0), (engine::Color{0, 0.2f, 0.3f, 0.4f}));
}

TEST_F(ExtensionMethodsTest, BounceAndDoKeepsInputOffForHalfASecondAndTurnsItOnAfter) {
  auto& star = SceneObject::Create("Star");
  // A scale other than 1 shows that the bounce works relative to the original scale and returns to
  // it.
  star.GetTransform().SetLocalScale({2, 2, 2});
  UiInput::SetEnabled(false);  // already off before: on again afterwards
  int done = 0;
  ExtensionMethods::BounceAndDo(star.GetTransform(), [&] { ++done; });
  Seconds(0.45);
  EXPECT_FALSE(UiInput::Enabled());
  EXPECT_GT(star.GetTransform().LocalScale().x, 2);
  Seconds(0.1);
  EXPECT_TRUE(UiInput::Enabled());
  EXPECT_EQ(done, 1);
  EXPECT_EQ(star.GetTransform().LocalScale(), (engine::Vec3{2, 2, 2}));

  ExtensionMethods::BounceAndDoHb(star.GetTransform(), nullptr);
  EXPECT_TRUE(UiInput::Enabled()) << "the Hb forms leave the input alone";
  Seconds(0.6);
  ExtensionMethods::BounceAndDoWithDelayHb(star.GetTransform(), 1, [&] { ++done; });
  // The one-second delay and the half-second bounce end at 1.5 s, so the action is still due at
  // 1.45 s and done at 1.55 s.
  Seconds(1.45);
  EXPECT_EQ(done, 1);
  Seconds(0.1);
  EXPECT_EQ(done, 2);
}

TEST_F(ExtensionMethodsTest, AFollowerTakesItsTargetsPositionAfterTheFrameSteps) {
  auto& target = SceneObject::Create("Target");
  auto& follower =
      SceneObject::Create("Follower").AddComponent<Tarvo::TarvoLibs::Utils::TransformFollow>();
  // The mover is added after the follower and moves the target during the update, so the follower
  // can match in the same frame only by copying the position after the updates.
  auto& mover = target.AddComponent<testsupport::Recorder>();
  mover.onUpdate = [&] { target.GetTransform().SetPosition({3, 4, 0}); };
  follower.target = target;
  Frame();
  EXPECT_EQ(follower.Owner().GetTransform().Position(), (engine::Vec3{3, 4, 0}));
  // Without a target the follower keeps its last position.
  engine::Destroy(target);
  Frame();
  EXPECT_EQ(follower.Owner().GetTransform().Position(), (engine::Vec3{3, 4, 0}));
}

}  // namespace

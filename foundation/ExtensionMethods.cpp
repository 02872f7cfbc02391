/*
 * Applies sprites to UI images, recolours, counts children, animates bounces and remaps numbers.
 * The three sprite setters form a chain, each calling the previous one and adding a step. The
 * bounce variants all end in Bounce and differ in delay and in whether UI input is off meanwhile.
 * The clamped mappings run the plain ones, then limit the result.
 */
#include "foundation/ExtensionMethods.h"

#include "engine/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"

namespace Tarvo::TarvoLibs::Utils {

void ExtensionMethods::SetSpriteNativeSize(engine::Image& image, const engine::Sprite& sprite) {
  image.SetSprite(sprite);
  image.SetNativeSize();
}

void ExtensionMethods::SetSpriteNativeSizeHideNull(engine::Image& image,
                                                   const engine::Sprite& sprite) {
  SetSpriteNativeSize(image, sprite);
  // Set both ways, so an image hidden by a none sprite shows again with the next real one.
  image.SetEnabled(!sprite.IsNone());
}

void ExtensionMethods::SetSpriteNativeNullPivot(engine::Image& image,
                                                const engine::Sprite& sprite) {
  SetSpriteNativeSizeHideNull(image, sprite);
  // A sprite whose picture is missing has no size to relate its pivot to.
  if (!sprite.Exists()) return;
  // Divided per axis: a pivot of (16, 48) in a 64 by 64 sprite becomes (0.25, 0.75).
  engine::RectTransform::Of(image.Owner())
      .SetPivot({sprite.pivot.x / sprite.size.x, sprite.pivot.y / sprite.size.y});
}

engine::Color ExtensionMethods::Set(engine::Color color, std::optional<float> r,
                                    std::optional<float> g, std::optional<float> b,
                                    std::optional<float> a) {
  // Only an absent channel keeps the old value; a passed 0 replaces it.
  return {r.value_or(color.r), g.value_or(color.g), b.value_or(color.b), a.value_or(color.a)};
}

int ExtensionMethods::activeChildCount(const engine::Transform& t, bool checkIgoneLayoutElement) {
  const engine::SceneObject& object = t.Owner();
  int count = 0;
  for (size_t i = 0; i < object.ChildCount(); ++i) {
    const engine::SceneObject& child = object.Child(i);
    if (!child.ActiveSelf()) continue;
    if (checkIgoneLayoutElement) {
      const auto* element = child.GetComponent<engine::LayoutElement>();
      // A child without a layout element still counts.
      if (element && element->IgnoreLayout()) continue;
    }
    ++count;
  }
  return count;
}

void ExtensionMethods::Bounce(engine::Transform& t, double delay, std::function<void()> then) {
  // Relative, so a scale of 2 rises to 2.1 and the second, reversed loop returns it to 2.
  engine::Tweens::Scale(t, engine::Vec3{0.1f, 0.1f, 0.1f}, 0.25)
      .SetRelative()
      .SetLoops(2, engine::LoopType::Yoyo)
      .SetDelay(delay)
      .OnComplete(std::move(then));
}

void ExtensionMethods::BounceAndDo(engine::Transform& t, std::function<void()> a) {
  engine::UiInput::SetEnabled(false);
  Bounce(t, 0, [a = std::move(a)] {
    // Input returns before the action runs, so an action that starts another BounceAndDo can turn
    // it off again.
    engine::UiInput::SetEnabled(true);
    if (a) a();
  });
}

void ExtensionMethods::BounceAndDoHb(engine::Transform& t, std::function<void()> a) {
  BounceAndDoWithDelayHb(t, 0, std::move(a));
}

void ExtensionMethods::BounceAndDoWithDelayHb(engine::Transform& t, float delay,
                                              std::function<void()> a) {
  Bounce(t, delay, [a = std::move(a)] {
    if (a) a();
  });
}

float ExtensionMethods::Map(float baseCurrent, float baseMin, float baseMax, float targetMin,
                            float targetMax) {
  // Not limited: 15 from 0..10 to 100..200 gives 250. The base ends must differ, as their distance
  // is the divisor.
  return (baseCurrent - baseMin) / (baseMax - baseMin) * (targetMax - targetMin) + targetMin;
}

float ExtensionMethods::MapInverse(float baseCurrent, float baseMin, float baseMax, float targetMin,
                                   float targetMax) {
  // The fraction is flipped: 2 from 0..10 to 100..200 gives 0.8, hence 180.
  return (1 - (baseCurrent - baseMin) / (baseMax - baseMin)) * (targetMax - targetMin) + targetMin;
}

// Needs targetMin no greater than targetMax: with 10 and 0, a value of 5 returns 10.
float ExtensionMethods::Clamp(float value, float targetMin, float targetMax) {
  if (value < targetMin) return targetMin;
  if (value > targetMax) return targetMax;
  return value;
}

float ExtensionMethods::MapClamped(float baseCurrent, float baseMin, float baseMax, float targetMin,
                                   float targetMax) {
  return Clamp(Map(baseCurrent, baseMin, baseMax, targetMin, targetMax), targetMin, targetMax);
}

float ExtensionMethods::MapClampedInverse(float baseCurrent, float baseMin, float baseMax,
                                          float targetMin, float targetMax) {
  return Clamp(MapInverse(baseCurrent, baseMin, baseMax, targetMin, targetMax), targetMin,
               targetMax);
}

}  // namespace Tarvo::TarvoLibs::Utils

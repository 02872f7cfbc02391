// ExtensionMethods are small operations used all over the game: sprite setters for UI images,
// colour copies, random picks with the engine's generator, child counts, bounce animations with
// a follow-up action, and linear range mapping. The bounce scales its object by 0.1 on each axis
// and back over 0.5 seconds, then runs the action; BounceAndDo keeps the UI input off meanwhile.
// Main thread only; holds nothing.
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>

#include "engine/Color.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"

namespace Tarvo::TarvoLibs::Utils {

class ExtensionMethods {
 public:
  // Sets the sprite, then sizes the image to the sprite's native size.
  static void SetSpriteNativeSize(engine::Image& image, const engine::Sprite& sprite);
  // The same, and the image is enabled exactly when the sprite is not none.
  static void SetSpriteNativeSizeHideNull(engine::Image& image, const engine::Sprite& sprite);
  // The same, and the image's pivot becomes the sprite's (as 0..1 of its size).
  static void SetSpriteNativeNullPivot(engine::Image& image, const engine::Sprite& sprite);

  // A copy of `color` with the given channels replaced.
  static engine::Color Set(engine::Color color, std::optional<float> r = std::nullopt,
                           std::optional<float> g = std::nullopt,
                           std::optional<float> b = std::nullopt,
                           std::optional<float> a = std::nullopt);

  // An element at a uniformly drawn index; raises std::out_of_range for an empty list.
  template <class List>
  static decltype(auto) GetRandom(List& list) {
    return list.at(static_cast<size_t>(GetRandomIndex(list)));
  }
  // A uniformly drawn index, 0 for an empty list.
  template <class List>
  static int GetRandomIndex(const List& list) {
    return engine::Random::Range(0, static_cast<int>(std::size(list)));
  }

  // Direct children whose own active flag is set, whatever their parents' state; with
  // `checkIgoneLayoutElement`, not those whose layout element is ignored by layout.
  static int activeChildCount(const engine::Transform& t, bool checkIgoneLayoutElement);

  static void BounceAndDo(engine::Transform& t, std::function<void()> a);
  static void BounceAndDoHb(engine::Transform& t, std::function<void()> a);
  // Bounces after `delay` scaled seconds.
  static void BounceAndDoWithDelayHb(engine::Transform& t, float delay, std::function<void()> a);

  static float Map(float baseCurrent, float baseMin, float baseMax, float targetMin,
                   float targetMax);
  static float MapClamped(float baseCurrent, float baseMin, float baseMax, float targetMin,
                          float targetMax);
  static float MapInverse(float baseCurrent, float baseMin, float baseMax, float targetMin,
                          float targetMax);
  static float MapClampedInverse(float baseCurrent, float baseMin, float baseMax, float targetMin,
                                 float targetMax);

 private:
  static void Bounce(engine::Transform& t, double delay, std::function<void()> then);
  static float Clamp(float value, float targetMin, float targetMax);
};

}  // namespace Tarvo::TarvoLibs::Utils

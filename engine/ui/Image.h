// Image draws a sprite (or, without one, a plain rectangle) in its object's rectangle, tinted by
// its colour. A filled image shows only the part given by its fill amount (0..1): from the left
// or right (horizontal), from the bottom or top (vertical), or clockwise from the top (radial).
// Main thread only; owned by its SceneObject.
#pragma once

#include <boost/describe/enum.hpp>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

enum class ImageType { Simple, Filled };
BOOST_DESCRIBE_ENUM(ImageType, Simple, Filled)
enum class FillMethod { Horizontal, Vertical, Radial360 };
BOOST_DESCRIBE_ENUM(FillMethod, Horizontal, Vertical, Radial360)

class Image : public Graphic {
 public:
  const Sprite& GetSprite() const { return sprite_; }
  void SetSprite(Sprite sprite) { sprite_ = std::move(sprite); }
  // Sets the rectangle's size to the sprite's native size (nothing for a missing sprite).
  void SetNativeSize();

  ImageType Type() const { return type_; }
  void SetType(ImageType type) { type_ = type; }
  FillMethod GetFillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod method) { fillMethod_ = method; }
  // 0: from the left / bottom; 1: from the right / top. Radial fills start at the top.
  int FillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int origin) { fillOrigin_ = origin; }
  float FillAmount() const { return fillAmount_; }
  // Clamped to 0..1.
  void SetFillAmount(float amount);

 private:
  Sprite sprite_;
  ImageType type_ = ImageType::Simple;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  int fillOrigin_ = 0;
  float fillAmount_ = 1;
};

}  // namespace engine

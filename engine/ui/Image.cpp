/*
 * Fits an image's rectangle to its sprite and bounds its fill.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace engine {

void Image::SetNativeSize() {
  // Of adds a rect transform when the object has none.
  if (sprite_.Exists()) RectTransform::Of(Owner()).SetSize(sprite_.size);
}

void Image::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

}  // namespace engine

/*
 * Splits a signed value into two non-negative parts and drives one image from each, so raising one
 * side drops the other to minWidth.
 */
#include "story/gameplay/ImageFillExtended.h"

#include "foundation/ExtensionMethods.h"

namespace game {

using Tarvo::TarvoLibs::Utils::ExtensionMethods;

void ImageFillExtended::SetValue(float v) {
  // For v = -0.4, pos is 0 and neg is 0.4.
  const float pos = v > 0 ? v : 0;
  const float neg = v < 0 ? -v : 0;
  if (image) {
    image->SetFillAmount(ExtensionMethods::Map(pos, 0, 1, minWidth, maxWidth));
    if (changeColor) image->SetColor(colorGradient.Evaluate(pos));
  }
  if (imageNegative) {
    imageNegative->SetFillAmount(ExtensionMethods::Map(neg, 0, 1, minWidth, maxWidth));
    if (changeColor) imageNegative->SetColor(colorGradientNegative.Evaluate(neg));
  }
  _value = v;
}

}  // namespace game

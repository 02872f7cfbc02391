/*
 * Combines a graphic's own alpha with that of its canvas groups.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/CanvasGroup.h"

namespace engine {

float Graphic::EffectiveAlpha() const { return color_.a * CanvasGroup::AlphaAt(Owner()); }

}  // namespace engine

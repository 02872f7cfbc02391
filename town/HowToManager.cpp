/*
 * Moves help slides in pairs: the current one goes to a side placeholder while its neighbour goes
 * to the middle one. It keeps no state, so the caller passes the index of the slide now shown.
 */
#include "town/HowToManager.h"

#include "engine/tween/Tweens.h"

namespace game {
namespace {

constexpr double kSlideSeconds = 1;
constexpr size_t kLeft = 0, kShown = 1, kRight = 2;
constexpr int kLastSlide = 3;

// The target is the placeholder's position at the time of the call. Both lookups use at(), so a
// missing entry throws before this move begins.
void MoveTo(const HowToManager::Objects& slides, size_t slide, const HowToManager::Objects& places,
            size_t place) {
  engine::Tweens::Move(slides.at(slide)->GetTransform(),
                       places.at(place)->GetTransform().Position(), kSlideSeconds);
}

}  // namespace

void HowToManager::SlideNext(const Objects& slides, const Objects& places, int indexSlayt) {
  // Slide 3 has no successor. From 2, slide 2 goes left and slide 3 is shown.
  if (indexSlayt >= kLastSlide) return;
  const auto i = static_cast<size_t>(indexSlayt);
  MoveTo(slides, i, places, kLeft);
  MoveTo(slides, i + 1, places, kShown);
}

void HowToManager::SlidePrev(const Objects& slides, const Objects& places, int indexSlayt) {
  // Slide 0 has no predecessor. From 1, slide 1 goes right and slide 0 is shown.
  if (indexSlayt <= 0) return;
  const auto i = static_cast<size_t>(indexSlayt);
  MoveTo(slides, i, places, kRight);
  MoveTo(slides, i - 1, places, kShown);
}

}  // namespace game

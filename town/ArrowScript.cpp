/*
 * Start launches one coroutine that, after half a second, spends 1.8 s on each target; the tweens
 * are not awaited, so the waits alone keep the moves in step.
 */
#include "town/ArrowScript.h"

#include "engine/tween/Tweens.h"

namespace game {
namespace {

// How far above a target the arrow bounces, in local units.
constexpr float kBounceHeight = 200;

}  // namespace

void ArrowScript::Start() { StartRoutine(PointAtTargets()); }

engine::Routine ArrowScript::PointAtTargets() {
  co_await engine::WaitSeconds(0.5);
  engine::Transform& arrow = Owner().GetTransform();
  for (size_t i = 0; i < targets.size(); ++i) {
    const float height = targets[i]->GetTransform().LocalPosition().y + kBounceHeight;
    // Up and back take 0.5 s each, so the 1.3 s wait leaves 0.3 s of rest before the slide.
    engine::Tweens::LocalMoveY(arrow, height, 0.5).SetLoops(2, engine::LoopType::Yoyo);
    co_await engine::WaitSeconds(1.3);
    if (i + 1 < targets.size()) {
      engine::Tweens::LocalMoveX(arrow, targets[i + 1]->GetTransform().LocalPosition().x, 0.5);
    }
    co_await engine::WaitSeconds(0.5);
  }
}

}  // namespace game

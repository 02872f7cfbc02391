/*
 * Flies gem and star pictures to their targets, with sounds, and calls back at the end. The
 * Animate methods hand a routine to Run; the routine spawns one picture per frame, FlyAlong moves
 * it along a path, and LandAndVanish removes it. The routine does not wait for those tweens: its
 * sounds and callback follow fixed waits that must be kept in step with the flight times. Its Ref
 * to the animator is tested in each round of the loop, and if the animator has gone the routine
 * ends without calling back.
 */
#include "town/CoinAnimator.h"

#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/tween/Tweens.h"
#include "foundation/AudioManager.h"
#include "foundation/CoroutineManagerExtensions.h"
#include "town/DiamondsPanel.h"

namespace game {
namespace {

using Tarvo::TarvoLibs::Utils::AudioManager;

// One gem is launched per frame, so the last sets off eight frames after the first.
constexpr int kGems = 9;

void PlaySound(AudioManager::SoundType type) {
  if (AudioManager* audio = AudioManager::instance()) audio->PlaySound(type);
}

// Drops the depth, putting the point in the z = 0 plane.
engine::Vec3 Flat(engine::Vec3 v) { return {v.x, v.y, 0}; }

// The flight's end: the picture grows to `scale` over `seconds` (none when 0), is held 0.1 s and
// is gone.
void LandAndVanish(engine::Ref<engine::SceneObject> flying, float scale, double seconds) {
  if (!flying) return;
  auto vanish = [flying] {
    if (!flying) return;
    // The tween changes nothing and serves as a 0.1 s timer. The Ref is tested again when it ends,
    // since the picture may have been destroyed meanwhile.
    engine::Tweens::Value(0, 1, 0.1, [](float) {}).SetTarget(*flying).OnComplete([flying] {
      if (flying) engine::Destroy(*flying);
    });
  };
  // With no growing time `scale` is not applied; GemsFromMiddle lands its gems this way.
  if (seconds <= 0) {
    vanish();
    return;
  }
  engine::Tweens::Scale(flying->GetTransform(), scale, seconds).OnComplete(vanish);
}

void FlyAlong(engine::SceneObject& picture, std::vector<engine::Vec3> points, double seconds,
              float landScale, double landSeconds) {
  // The callback outlives this call, so it captures a Ref it can test, not the plain reference.
  engine::Ref<engine::SceneObject> flying(&picture);
  engine::Tweens::Path(picture.GetTransform(), std::move(points), seconds)
      .SetEase(engine::Ease::InQuad)
      .OnComplete(
          [flying, landScale, landSeconds] { LandAndVanish(flying, landScale, landSeconds); });
}

}  // namespace

void CoinAnimator::Run(engine::Routine routine) {
  Tarvo::TarvoLibs::Utils::CoroutineManagerExtensions::StartCoroutine(
      std::move(routine), engine::Ref<engine::Behaviour>(this));
}

engine::SceneObject& CoinAnimator::Spawn(const engine::Template<engine::SceneObject>& prefab,
                                         engine::Vec3 position) {
  engine::SceneObject& picture = prefab.Instantiate(Owner().Parent());
  engine::Transform& t = picture.GetTransform();
  t.SetPosition(position);
  t.SetLocalEulerAngles({0, 0, 0});
  t.SetLocalScale({1, 1, 0});
  return picture;
}

void CoinAnimator::AnimateCoin(Action pOnCompleted) {
  // Both positions are read once, here, so all gems of this flight go to where the panel stood at
  // the call.
  const engine::Vec3 start = middleScreenPlaceHolder->GetTransform().Position();
  const engine::Vec3 target = gemTargetPanel->GetTransform().Position();
  Run(GemsFromMiddle(engine::Ref<CoinAnimator>(this), start, target, std::move(pOnCompleted)));
}

void CoinAnimator::AnimateGemFromTask(engine::SceneObject& pStartPos, Action pOnCompleted) {
  // Only the position is passed on, so the starting object need not outlive this call.
  Run(GemsFromPoint(engine::Ref<CoinAnimator>(this), pStartPos.GetTransform().Position(),
                    std::move(pOnCompleted)));
}

void CoinAnimator::AnimateStars(
    int pStarAmount, std::vector<engine::Ref<engine::SceneObject>> pStarTargetPlaceHolders,
    Action pOnCompleted) {
  Run(Stars(engine::Ref<CoinAnimator>(this), pStarAmount, std::move(pStarTargetPlaceHolders),
            std::move(pOnCompleted)));
}

engine::Routine CoinAnimator::GemsLanded() {
  PlaySound(AudioManager::SoundType::elmasYukariGiderken);
  // A gem's path takes 0.75 s, so the second sound comes just after the last gem arrives.
  co_await engine::WaitSeconds(0.8);
  PlaySound(AudioManager::SoundType::elmasYerlesirken);
}

engine::Routine CoinAnimator::GemsFromMiddle(engine::Ref<CoinAnimator> self, engine::Vec3 start,
                                             engine::Vec3 target, Action onCompleted) {
  DiamondsPanel::FlyInHold hold;
  const float dx = target.x - start.x, dy = target.y - start.y;
  // The scatter follows the start's x on both axes: at x = 540 a gem appears up to 360 units away
  // either way.
  const float spread = 2 * start.x / 3;
  for (int i = 0; i < kGems; ++i) {
    if (!self) co_return;
    // The middle point lies between an eighth and a third of the way on each axis: for dx = 240,
    // 30 to 80 units from the start.
    const float rx = engine::Random::Range(dx / 8, dx / 3);
    const float ry = engine::Random::Range(dy / 8, dy / 3);
    engine::SceneObject& gem = self->Spawn(self->gemPrefab, Flat(start));
    const float u = engine::Random::Range(-spread, spread);
    const float w = engine::Random::Range(-spread, spread);
    const engine::Vec3 from{start.x + u, start.y + w, 0};
    gem.GetTransform().SetPosition(from);
    FlyAlong(gem, {from, {start.x + rx, start.y + ry, 0}, Flat(target)}, 0.75, 1, 0);
    co_await engine::NextFrame();
  }
  engine::Routine landed = GemsLanded();
  co_await std::move(landed);
  // Released before the callback, so the callback already runs without this flight's hold.
  hold.Release();
  if (onCompleted) onCompleted();
}

engine::Routine CoinAnimator::GemsFromPoint(engine::Ref<CoinAnimator> self, engine::Vec3 start,
                                            Action onCompleted) {
  DiamondsPanel::FlyInHold hold;
  if (!self || !self->gemTargetPanel) co_return;
  const engine::Vec3 firstTarget = self->gemTargetPanel->GetTransform().Position();
  const float dx = firstTarget.x - start.x, dy = firstTarget.y - start.y;
  // For dx = 240 these are 120 and 80: the second point is 0 to 80 across and up to 80 above or
  // below the start, the third 150 to 200 across.
  const float half = dx / 2, third = dx / 3;
  for (int i = 0; i < kGems; ++i) {
    // The panel is tested each time because its position is read afresh for each gem, so a moving
    // panel is followed from launch to launch.
    if (!self || !self->gemTargetPanel) co_return;
    const float r1 = engine::Random::Range(0.0f, third);
    const float r2 = engine::Random::Range(-third, third);
    const float rx = engine::Random::Range(dx / 8, dx / 3);
    const float ry = engine::Random::Range(dy / 8, dy / 3);
    engine::SceneObject& gem = self->Spawn(self->gemPrefab, Flat(start));
    FlyAlong(gem,
             {Flat(start),
              {start.x + r1, start.y + r2, 0},
              {start.x + half + rx, start.y + ry, 0},
              self->gemTargetPanel->GetTransform().Position()},
             0.75, 1.3f, 0.2);
    co_await engine::NextFrame();
  }
  engine::Routine landed = GemsLanded();
  co_await std::move(landed);
  hold.Release();
  if (onCompleted) onCompleted();
}

engine::Routine CoinAnimator::Stars(engine::Ref<CoinAnimator> self, int amount,
                                    std::vector<engine::Ref<engine::SceneObject>> targets,
                                    Action onCompleted) {
  // Stops at the smaller of the amount and the number of targets. With none to launch, the sounds,
  // the wait and the callback still follow.
  for (int i = 0; i < amount && static_cast<size_t>(i) < targets.size(); ++i) {
    if (!self || !self->starStartPlaceHolder) co_return;
    const engine::Ref<engine::SceneObject>& target = targets[static_cast<size_t>(i)];
    // A missing target gets no star but still uses up its frame.
    if (target) {
      const engine::Vec3 start = Flat(self->starStartPlaceHolder->GetTransform().Position());
      engine::SceneObject& star = self->Spawn(self->starPrefab, start);
      FlyAlong(star, {start, Flat(target->GetTransform().Position())}, 1.25, 1.3f, 0.4);
    }
    co_await engine::NextFrame();
  }
  PlaySound(AudioManager::SoundType::elmasYukariGiderken);
  // A star flies for 1.25 s and grows for 0.4 s, so by 1.7 s the last has reached full size.
  co_await engine::WaitSeconds(1.7);
  PlaySound(AudioManager::SoundType::elmasYerlesirken);
  if (onCompleted) onCompleted();
}

}  // namespace game

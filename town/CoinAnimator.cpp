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

void PlaySound(AudioManager::SoundType type) {
  if (AudioManager* audio = AudioManager::instance()) audio->PlaySound(type);
}

}  // namespace

void CoinAnimator::AnimateGemFromTask(engine::SceneObject& pStartPos, Action pOnCompleted) {
  DiamondsPanel::animPlaying = true;
  Tarvo::TarvoLibs::Utils::CoroutineManagerExtensions::StartCoroutine(
      GemsFromPoint(engine::Ref<CoinAnimator>(this), pStartPos.GetTransform().Position(),
                    std::move(pOnCompleted)),
      engine::Ref<engine::Behaviour>(this));
}

engine::Routine CoinAnimator::GemsFromPoint(engine::Ref<CoinAnimator> self, engine::Vec3 start,
                                            Action onCompleted) {
  constexpr int kGems = 9;
  if (!self || !self->gemTargetPanel) co_return;
  const engine::Vec3 target = self->gemTargetPanel->GetTransform().Position();
  const float dx = target.x - start.x, dy = target.y - start.y;
  const float half = dx / 2, third = dx / 3;
  for (int i = 0; i < kGems; ++i) {
    if (!self || !self->gemTargetPanel) co_return;
    const float r1 = engine::Random::Range(0.0f, third);
    const float r2 = engine::Random::Range(-third, third);
    const float rx = engine::Random::Range(dx / 8, dx / 3);
    const float ry = engine::Random::Range(dy / 8, dy / 3);
    engine::SceneObject& gem = self->gemPrefab.Instantiate(self->Owner().Parent());
    engine::Transform& t = gem.GetTransform();
    t.SetPosition({start.x, start.y, 0});
    t.SetLocalEulerAngles({0, 0, 0});
    t.SetLocalScale({1, 1, 0});
    engine::Ref<engine::SceneObject> flying(&gem);
    engine::Tweens::Path(t,
                         {{start.x, start.y, 0},
                          {start.x + r1, start.y + r2, 0},
                          {start.x + half + rx, start.y + ry, 0},
                          self->gemTargetPanel->GetTransform().Position()},
                         0.75)
        .SetEase(engine::Ease::InQuad)
        .OnComplete([flying] {
          if (!flying) return;
          engine::Transform& landed = flying->GetTransform();
          engine::Tweens::Scale(landed, 1.3f, 0.2).OnComplete([flying] {
            if (!flying) return;
            // Held at its size for 0.1 s, then gone.
            engine::Tweens::Scale(flying->GetTransform(), 1.3f, 0.1).OnComplete([flying] {
              if (flying) engine::Destroy(*flying);
            });
          });
        });
    co_await engine::NextFrame();
  }
  PlaySound(AudioManager::SoundType::elmasYukariGiderken);
  co_await engine::WaitSeconds(0.8);
  PlaySound(AudioManager::SoundType::elmasYerlesirken);
  DiamondsPanel::animPlaying = false;
  if (onCompleted) onCompleted();
}

}  // namespace game

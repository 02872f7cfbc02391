// CoinAnimator flies reward pictures across the screen. So far it has the fly-in of nine gems
// from a point (a task's reward) to the gem counter, one gem a frame along a curved path, with
// the landing sounds; it sets DiamondsPanel::animPlaying while it runs. The middle-of-screen and
// the star fly-ins come with the town work. Main thread only; the engine owns it and the flying
// pictures, which it makes under its own object's parent and which destroy themselves.
#pragma once

#include <functional>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/document/Template.h"

namespace game {

class CoinAnimator : public engine::Behaviour {
 public:
  using Action = std::function<void()>;

  engine::Template<engine::SceneObject> gemPrefab;
  engine::Ref<engine::SceneObject> gemTargetPanel;

  // Nine gems from `pStartPos`'s position (taken now) to the gem counter; `pOnCompleted` (may be
  // none) runs once after the last has landed.
  void AnimateGemFromTask(engine::SceneObject& pStartPos, Action pOnCompleted);

 private:
  static engine::Routine GemsFromPoint(engine::Ref<CoinAnimator> self, engine::Vec3 start,
                                       Action onCompleted);
};

}  // namespace game

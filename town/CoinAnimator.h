// CoinAnimator flies reward pictures across the screen, one a frame along curved paths: nine gems
// from the middle of the screen to the gem counter (a purchase, a rewarded ad), nine gems from a
// given point to the counter (a task or star reward), and stars from a start marker to given
// targets (stars earned in a story), each with its landing sounds and a completion action. The gem
// fly-ins set DiamondsPanel::animPlaying when asked for and clear it when they end.
// Main thread only; the engine owns it and the flying pictures, which it makes under its own
// object's parent and which destroy themselves; the fly-ins run on it, or on the routine host.
#pragma once

#include <boost/describe/class.hpp>
#include <functional>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/document/Template.h"

namespace game {

class CoinAnimator : public engine::Behaviour {
 public:
  using Action = std::function<void()>;

  // Set in the scene.
  engine::Template<engine::SceneObject> gemPrefab;
  engine::Ref<engine::SceneObject> gemTargetPanel;
  engine::Template<engine::SceneObject> starPrefab;
  engine::Ref<engine::SceneObject> starStartPlaceHolder;
  engine::Ref<engine::SceneObject> middleScreenPlaceHolder;

  // Nine gems from the middle of the screen to the gem counter (both taken now); `pOnCompleted`
  // (may be none) runs once after the last has landed.
  void AnimateCoin(Action pOnCompleted);
  // Nine gems from `pStartPos`'s position (taken now) to the gem counter.
  void AnimateGemFromTask(engine::SceneObject& pStartPos, Action pOnCompleted);
  // `pStarAmount` stars from the start marker, star i to entry i of `pStarTargetPlaceHolders`.
  void AnimateStars(int pStarAmount,
                    std::vector<engine::Ref<engine::SceneObject>> pStarTargetPlaceHolders,
                    Action pOnCompleted);

 private:
  static engine::Routine GemsFromMiddle(engine::Ref<CoinAnimator> self, engine::Vec3 start,
                                        engine::Vec3 target, Action onCompleted);
  static engine::Routine GemsFromPoint(engine::Ref<CoinAnimator> self, engine::Vec3 start,
                                       Action onCompleted);
  static engine::Routine Stars(engine::Ref<CoinAnimator> self, int amount,
                               std::vector<engine::Ref<engine::SceneObject>> targets,
                               Action onCompleted);
  // The landing of a gem fly-in: its two sounds 0.8 s apart.
  static engine::Routine GemsLanded();
  // A picture of `prefab` at `position` under this object's parent, unrotated, scale (1, 1, 0).
  engine::SceneObject& Spawn(const engine::Template<engine::SceneObject>& prefab,
                             engine::Vec3 position);
  void Run(engine::Routine routine);

  // The members that scene and template documents set, each under its own name.
  BOOST_DESCRIBE_CLASS(CoinAnimator, (engine::Behaviour),
                       (gemPrefab, gemTargetPanel, starPrefab, starStartPlaceHolder,
                        middleScreenPlaceHolder),
                       (), ())
};

}  // namespace game

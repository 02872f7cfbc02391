/*
 * Awake gives the static reference to the first live controller; a later one returns before
 * claiming it.
 */
#include "services/ads/AdMobController.h"

#include "engine/Engine.h"

namespace game {

void AdMobController::Awake() {
  if (instance_ && instance_ != this) {
    engine::Destroy(Owner());
    return;
  }
  instance_ = engine::Ref<AdMobController>(this);
  Owner().MarkSurvivesSceneChange();
}

}  // namespace game

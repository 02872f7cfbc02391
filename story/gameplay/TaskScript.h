// TaskScript is one task row: the task's text on a fill that turns green when the task is done,
// a tick, and the star and 25-gem rewards with their splitters and fee texts. It lays itself out
// for the start of a life and for the end-of-life popup, and flies its star to the avatar and
// its gems to the gem counter when its task is done for the first time. Main thread only; the
// engine owns it, its parts belong to the scene.
#pragma once

#include <boost/describe/class.hpp>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/Vector.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace game {

class TaskScript : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> fillArea;
  engine::Ref<engine::Label> text;
  engine::Ref<engine::Image> iconGem;
  engine::Ref<engine::Image> iconTick;
  engine::Ref<engine::SceneObject> iconStarFull;
  engine::Ref<engine::SceneObject> splitterStar;
  engine::Ref<engine::Image> splitterGem;
  engine::Ref<engine::SceneObject> textFeeStar;
  engine::Ref<engine::SceneObject> textFeeGem;
  engine::Vec3 defaultPositionOfFullStar;

  engine::Image& FillArea() const { return *fillArea; }
  engine::Image* IconTick() const { return iconTick.Get(); }

  // Lays the row out for a life's start; 1 when the task counts as done (in this life or the
  // previous one), else 0.
  int SetElementsForGameStart(const std::string& pText, bool isTaskCompleted,
                              bool oldCompletedTask);
  // Lays the row out for the end-of-life popup: no rewards shown.
  void SetTaskElementsForGameFinishPopup(const std::string& pText, bool isTaskCompleted);
  // The star flight to `targetTransform` and, after `waitTime` real seconds, the gems' flight to
  // the gem counter (when `isAnimateGem`); started on the gameplay screen.
  static engine::Routine MakeStarAnimation(engine::Ref<TaskScript> self, bool isAnimateGem,
                                           engine::Ref<engine::SceneObject> targetTransform,
                                           float waitTime);
  // Puts the star reward back where it was, at scale 1.
  void ReplaceFullStarIcon();

 protected:
  void Awake() override;

 private:
  void SetTick(const char* colorCode);
  void ShowRewards(bool show);
  // What the row shows once its gems have reached the counter.
  void OnGemsArrived();

  // The members that scene and template documents set, each under its own name.
  BOOST_DESCRIBE_CLASS(TaskScript, (engine::Behaviour),
                       (fillArea, text, iconGem, iconTick, iconStarFull, splitterStar, splitterGem,
                        textFeeStar, textFeeGem),
                       (), ())
};

}  // namespace game

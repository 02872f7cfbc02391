// ProgressBarStar is the star reward bar of the town menu: it counts the player's stars towards
// the next step of a fixed reward ladder, and a claim (a tap, or the town's star presentation)
// grants the step's gems or free boosters once the stars reach it: the step is stored first, the
// reward granted at once, and then the bar grows to a marked place, flies gems to the counter for
// a gem step and shrinks back showing the next step. With every step claimed it hides itself.
// A behaviour of the town menu; main thread only. The engine owns it; its images belong to the
// scene; the ladder position is the preference "CollectedStarRewardedIndex".
#pragma once

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/Vector.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

namespace game {

class ProgressBarStar : public engine::Behaviour {
 public:
  enum class StarRewardType { Gem = 0, Discard = 1, Refresh = 2, Skill = 3 };
  BOOST_DESCRIBE_NESTED_ENUM(StarRewardType, Gem, Discard, Refresh, Skill)

  // One step of the ladder: the total of stars it needs and what it grants.
  struct RewardClass {
    RewardClass() = default;
    RewardClass(int starAmount, StarRewardType starRewardType, int rewardAmount)
        : starAmount(starAmount), starRewardType(starRewardType), rewardAmount(rewardAmount) {}

    int starAmount = 0;
    StarRewardType starRewardType = StarRewardType::Gem;
    int rewardAmount = 0;

    BOOST_DESCRIBE_CLASS(RewardClass, (), (starAmount, starRewardType, rewardAmount), (), ())
  };

  // The bar's rectangle in big mode.
  static constexpr engine::Vec2 kBigSize{588, 104};

  ProgressBarStar();

  // Set in the scene.
  engine::Ref<engine::Button> buttonProgressbar;
  engine::Ref<engine::Image> imageBG, imageFill, imageFrame;
  engine::Ref<engine::SceneObject> star;
  engine::Ref<engine::Label> textStar;
  engine::Ref<engine::Image> progressValue;
  engine::Ref<engine::SceneObject> rewGem, rewRefresh, rewDiscard, rewSkill;
  engine::Ref<engine::Label> textFeeGem, textFeeRefresh, textFeeDiscard, textFeeSkill;
  engine::Ref<engine::SceneObject> placeHolderBigPro;
  engine::Sprite backgroundBig, fillImageBig, frameBig;
  // Taken from the three images when the behaviour starts.
  engine::Sprite backgroundSmall, fillImageSmall, frameSmall;
  // In ascending order of starAmount; the scene may give its own.
  std::vector<RewardClass> rewardClasses;
  // Taken when the behaviour starts: the bar's size and world position.
  engine::Vec2 smallSize;
  engine::Vec2 smallPosition;

  // Shows the current step: the count rising to the stars held, then the step's reward icon.
  void StartLoad();
  // Fills the bar to the stars held and claims the current step when they reach it.
  void IncreaseProgressValue();
  void ButtonReward_Clicked();

  static int CollectedStarRewardedIndex();

 protected:
  void Start() override;

 private:
  void FillProgressBar(int index, int counter);
  void Grant(const RewardClass& step);
  void GrowAndShow(int index);
  void GiftStep(int index);
  void Shrink();
  void SetSprites(const engine::Sprite& background, const engine::Sprite& fill,
                  const engine::Sprite& frame);
  // The icon object and amount label of a reward kind.
  struct Reward {
    engine::SceneObject* icon = nullptr;
    engine::Label* fee = nullptr;
  };
  Reward RewardOf(StarRewardType type) const;
  std::vector<engine::SceneObject*> Icons() const;
  engine::RectTransform* Rect();

  // The members that scene and template documents set, each under its own name.
  BOOST_DESCRIBE_CLASS(ProgressBarStar, (engine::Behaviour),
                       (buttonProgressbar, imageBG, imageFill, imageFrame, star, textStar,
                        progressValue, rewGem, rewRefresh, rewDiscard, rewSkill, textFeeGem,
                        textFeeRefresh, textFeeDiscard, textFeeSkill, placeHolderBigPro,
                        backgroundBig, fillImageBig, frameBig, rewardClasses),
                       (), ())
};

}  // namespace game

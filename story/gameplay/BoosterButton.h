// BoosterButton is one booster of the gameplay screen: its button, the free-count badge, and
// otherwise the price in gems with a gem icon, or an ad icon when the gems do not reach the
// price; the skill booster also carries its floating "+25" text. The icons follow the data
// manager's free counts and, through the gameplay screen, the gem balance. Main thread only; the
// engine owns it, its parts belong to the scene.
#pragma once

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>
#include <cstdint>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/Vector.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace game {

class BoosterButton : public engine::Behaviour {
 public:
  enum class BoosterType {
    RefreshChoices = 0,
    DiscardChoices = 1,
    HealthPotion = 2,
    Skill = 3,
    AddTurn = 4
  };
  BOOST_DESCRIBE_NESTED_ENUM(BoosterType, RefreshChoices, DiscardChoices, HealthPotion, Skill,
                             AddTurn)

  engine::Ref<engine::Button> button;
  engine::Ref<engine::SceneObject> iconAd;
  engine::Ref<engine::SceneObject> iconGem;
  engine::Ref<engine::Label> textGemAmount;
  engine::Ref<engine::SceneObject> freeBoosterBG;
  engine::Ref<engine::Label> textFreeBooster;
  BoosterType boosterType = BoosterType::RefreshChoices;
  engine::Ref<engine::Label> textskillBoosterStat;
  engine::Vec3 defaultPositionOFBoosterSkillStat;

  engine::Button& Button() const { return *button; }
  engine::Label* TextskillBoosterStat() const { return textskillBoosterStat.Get(); }

  // The price of the booster in gems and its free count.
  int Price() const;
  int FreeCount() const;
  void SetFreeCount(int count) const;

  // The badge with the free count, or the price with the gem or the ad icon.
  void SetIcons();
  void ShowBoosterButton();
  // Puts the skill text back where it was, at scale 1.
  void ReplaceSkillStatText();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  std::uint64_t freeBoosterSubscription_ = 0;

  // The members that scene and template documents set, each under its own name.
  BOOST_DESCRIBE_CLASS(BoosterButton, (engine::Behaviour),
                       (button, iconAd, iconGem, textGemAmount, freeBoosterBG, textFreeBooster,
                        boosterType, textskillBoosterStat),
                       (), ())
};

}  // namespace game

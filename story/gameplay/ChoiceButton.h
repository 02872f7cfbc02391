// ChoiceButton is one of the four choice slots of the gameplay screen (and of the discard popup):
// its button, the choice's text, the rewarded and gem icons, the condition badges of a story
// choice and the story mark. A tap picks the slot's choice on the gameplay screen. Main thread
// only; the engine owns it, its parts belong to the scene.
#pragma once

#include <boost/describe/class.hpp>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "foundation/SerializableDictionary.h"
#include "story/content/EditorUtil.h"

namespace game {

class ChoiceButton : public engine::Behaviour {
 public:
  // Per condition code, the label of its badge (the label's parent object).
  using ConditionLabels =
      Tarvo::TarvoLibs::Utils::SerializableDictionary<EditorUtil::ChoiceCondition_Types,
                                                      engine::Ref<engine::Label>>;

  int choiceIndex = -1;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Label> text;
  engine::Ref<engine::SceneObject> rewardedIcon;
  engine::Ref<engine::SceneObject> gemIcon;
  ConditionLabels conditionsForTopChoice;
  engine::Ref<engine::SceneObject> testSignItisStory;

  engine::Button& Button() const { return *button; }
  engine::Label& Text() const { return *text; }
  engine::SceneObject& RewardedIcon() const { return *rewardedIcon; }
  engine::SceneObject& GemIcon() const { return *gemIcon; }
  engine::SceneObject* TestSignItisStory() const { return testSignItisStory.Get(); }

  void Button_Clicked();
  // The badges of the conditions of the first result of this slot's choice on the gameplay
  // screen: ">" and the value (for karma "<" unless the comparer is GREATER_THAN).
  void ShowConditionsOnChoice();
  void HideAllConditions();

  // The members that scene and template documents set, each under its own name.
  BOOST_DESCRIBE_CLASS(ChoiceButton, (engine::Behaviour),
                       (choiceIndex, button, text, rewardedIcon, gemIcon, conditionsForTopChoice,
                        testSignItisStory),
                       (), ())
};

}  // namespace game

/*
 * Passes a tap on a choice slot to the gameplay screen by its index and shows the slot's
 * conditions as badges. ShowConditionsOnChoice looks the choice up through that same index, so the
 * screen's current choices must be set before the call.
 */
#include "story/gameplay/ChoiceButton.h"

#include <exception>
#include <string>

#include "engine/Log.h"
#include "story/content/ContentValue.h"
#include "story/gameplay/GamePlayManager.h"

namespace game {

void ChoiceButton::Button_Clicked() {
  if (GamePlayManager* gameplay = GamePlayManager::instance()) {
    gameplay->ButtonChoice_Clicked(choiceIndex);
  }
}

void ChoiceButton::ShowConditionsOnChoice() {
  GamePlayManager* gameplay = GamePlayManager::instance();
  const ChoiceData* choice = gameplay ? gameplay->CurrentChoice(choiceIndex) : nullptr;
  for (const auto& [code, label] : conditionsForTopChoice) {
    if (!label) continue;
    // Caught per badge, so that one failing value does not stop the others.
    try {
      const ChoiceCondition* found = nullptr;
      if (choice && !choice->results.empty()) {
        // The first condition of a type wins; a later one of the same type is not shown.
        for (const ChoiceCondition& condition : choice->results.front().conditions) {
          if (condition.type == code) {
            found = &condition;
            break;
          }
        }
      }
      engine::SceneObject* badge = label->Owner().Parent();
      if (!found) {
        if (badge) badge->SetActive(false);
        continue;
      }
      if (badge) badge->SetActive(true);
      // A karma condition of 20 reads ">20" with GREATER_THAN and "<20" with another comparer.
      const bool below = code == EditorUtil::ChoiceCondition_Types::karma &&
                         found->comparer != ChoiceCondition::Comparer::GREATER_THAN;
      label->SetText(
          std::string(below ? "<" : ">").append(ContentValue::Text(found->value).value_or("")));
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("Exception : ") + e.what());
    }
  }
}

void ChoiceButton::HideAllConditions() {
  for (const auto& [code, label] : conditionsForTopChoice) {
    if (!label) continue;
    if (engine::SceneObject* badge = label->Owner().Parent()) badge->SetActive(false);
  }
}

}  // namespace game

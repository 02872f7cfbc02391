/*
 * Fills the icon rows from the stored selection during Init and hides the rows whose attribute has
 * no entry.
 */
#include "story/popups/PopupResultWithIcons.h"

#include <string>

namespace game {

void PopupResultWithIcons::ShowIconRows() {
  for (const auto& [attribute, label] : iconTexts) {
    if (!label) continue;
    const ChoiceResultsPopupIconData* icon = nullptr;
    for (const ChoiceResultsPopupIconData& entry : resultData->popupIcons) {
      if (entry.attribute == attribute) {
        icon = &entry;
        break;
      }
    }
    engine::SceneObject* row = label->Owner().Parent();
    if (row) row->SetActive(icon != nullptr);
    if (!icon) continue;
    // Karma 3 with isUp false reads "<3"; other attributes show ">" even when isUp is false.
    const bool fall = attribute == EditorUtil::Attribute::karma && !icon->isUp;
    label->SetText(std::string(fall ? "<" : ">").append(std::to_string(icon->value)));
  }
}

}  // namespace game

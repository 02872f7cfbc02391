// One outcome of a choice, or one custom event of a story: the conditions under which it applies,
// the changes it makes in order, and what its result popup shows (text, sound, icon rows, the
// character id handed on and the album photo id, negative for none). A plain record read from the
// content files; one thread at a time per value.
#pragma once

#include <boost/describe/class.hpp>
#include <string>
#include <utility>
#include <vector>

#include "story/content/ChoiceCondition.h"
#include "story/content/ChoiceResultChange.h"
#include "story/content/ChoiceResultsPopupIconData.h"

namespace game {

class ChoiceResult {
 public:
  ChoiceResult() = default;
  ChoiceResult(std::vector<ChoiceCondition> conditions, std::vector<ChoiceResultChange> changes,
               std::string popUpText, std::string popUpAudio,
               std::vector<ChoiceResultsPopupIconData> popupIcons, int showCharacterID0,
               int albumPhotoId0)
      : conditions(std::move(conditions)),
        changes(std::move(changes)),
        popUpText(std::move(popUpText)),
        popUpAudio(std::move(popUpAudio)),
        popupIcons(std::move(popupIcons)),
        showCharacterID0(showCharacterID0),
        albumPhotoId0(albumPhotoId0) {}

  std::vector<ChoiceCondition> conditions;
  std::vector<ChoiceResultChange> changes;
  std::string popUpText;
  std::string popUpAudio;
  std::vector<ChoiceResultsPopupIconData> popupIcons;
  int showCharacterID0 = -1;
  int albumPhotoId0 = -1;
};
BOOST_DESCRIBE_STRUCT(ChoiceResult, (),
                      (conditions, changes, popUpText, popUpAudio, popupIcons, showCharacterID0,
                       albumPhotoId0))

}  // namespace game

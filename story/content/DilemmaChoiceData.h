// One answer of a story's dilemma: its text, rewarded flag, changes and popup text and sound.
// Read with the stories and kept on them; no operation uses dilemmas. A plain record; one thread
// at a time per value.
#pragma once

#include <boost/describe/class.hpp>
#include <string>
#include <utility>
#include <vector>

#include "story/content/ChoiceResultChange.h"

namespace game {

class DilemmaChoiceData {
 public:
  DilemmaChoiceData() = default;
  DilemmaChoiceData(std::string choice_text, bool rewarded, std::vector<ChoiceResultChange> results,
                    std::string popUpText, std::string popUpAudio)
      : choice_text(std::move(choice_text)),
        rewarded(rewarded),
        results(std::move(results)),
        popUpText(std::move(popUpText)),
        popUpAudio(std::move(popUpAudio)) {}

  std::string choice_text;
  bool rewarded = false;
  std::vector<ChoiceResultChange> results;
  std::string popUpText;
  std::string popUpAudio;
};
BOOST_DESCRIBE_STRUCT(DilemmaChoiceData, (),
                      (choice_text, rewarded, results, popUpText, popUpAudio))

}  // namespace game

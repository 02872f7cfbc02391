// One dilemma of a story: its number, text, conditions and answers. Read with the stories and
// kept on them; no operation uses dilemmas. A plain record; one thread at a time per value.
#pragma once

#include <boost/describe/class.hpp>
#include <string>
#include <utility>
#include <vector>

#include "story/content/ChoiceCondition.h"
#include "story/content/DilemmaChoiceData.h"

namespace game {

class DilemmaData {
 public:
  DilemmaData() = default;
  DilemmaData(int dilemma_no, std::string text, std::vector<ChoiceCondition> conditions,
              std::vector<DilemmaChoiceData> choices)
      : dilemma_no(dilemma_no),
        text(std::move(text)),
        conditions(std::move(conditions)),
        choices(std::move(choices)) {}

  int dilemma_no = 0;
  std::string text;
  std::vector<ChoiceCondition> conditions;
  std::vector<DilemmaChoiceData> choices;
};
BOOST_DESCRIBE_STRUCT(DilemmaData, (), (dilemma_no, text, conditions, choices))

}  // namespace game

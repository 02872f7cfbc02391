/*
 * Constructs choice records; both constructors attach one condition table, which the first choice
 * constructed builds and later ones only point to.
 */
#include "story/content/ChoiceData.h"

#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>
#include <utility>

namespace game {
namespace {

std::shared_ptr<const ChoiceData::ConditionTable> SharedConditionTable() {
  using Types = EditorUtil::ChoiceCondition_Types;
  // Built once, even if threads race here; this static reference keeps the table alive when no
  // choice is left.
  static const std::shared_ptr<const ChoiceData::ConditionTable> table = [] {
    auto built = std::make_shared<ChoiceData::ConditionTable>();
    // Visits the enumerators described to Boost, so a code missing from that description gets no
    // entry.
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<Types>>([&](auto d) {
      // A karma of -5 is greater than -1000 but not than 0.
      const int operand = d.value == Types::karma ? -1000 : 0;
      (*built)[d.value].emplace_back(d.value, json::Value(operand),
                                     ChoiceCondition::Comparer::GREATER_THAN);
    });
    return built;
  }();
  return table;
}

}  // namespace

ChoiceData::ChoiceData() : defaultConditions(SharedConditionTable()) {}

// Inside the parentheses each name means the parameter, so the moves empty the by-value arguments,
// not the members.
ChoiceData::ChoiceData(int choice_no, std::string choice_text, json::Array<int> age_range,
                       std::vector<ChoiceCondition> conditions, bool rewarded, bool can_occur_again,
                       int priority, int category, int tag, std::vector<ChoiceResult> results,
                       bool isStoryChoice)
    : choice_no(choice_no),
      choice_text(std::move(choice_text)),
      age_range(std::move(age_range)),
      conditions(std::move(conditions)),
      rewarded(rewarded),
      can_occur_again(can_occur_again),
      priority(priority),
      category(category),
      tag(tag),
      results(std::move(results)),
      isStoryChoice(isStoryChoice),
      defaultConditions(SharedConditionTable()) {}

}  // namespace game

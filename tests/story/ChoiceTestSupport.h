// Helpers for the choice engine tests: builders of content records, a random source that plays
// a script, and a fixture with a choice engine on a fresh engine, the data manager's content set
// in code and one house of a small story.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "story/choices/ChoiceManager.h"
#include "story/data/DataManagerNEW.h"
#include "tests/support/game/StoryTest.h"

namespace choicetest {

using game::ChoiceCondition;
using game::ChoiceData;
using game::ChoiceManager;
using game::ChoiceResult;
using game::ChoiceResultChange;
using game::StoryChoiceData;
using A = game::EditorUtil::Attribute;
using CondType = game::EditorUtil::ChoiceCondition_Types;
using ChangeType = game::EditorUtil::ChoiceResultChange_Types;
using Comparer = ChoiceCondition::Comparer;
using Modifier = ChoiceResultChange::Modifier;

// Plays its values in order; once they run out, reals are 0.5 (so a shuffle keeps the order)
// and integers the lowest of their range.
class ScriptedRandom : public engine::RandomSource {
 public:
  double Value() override { return Next(values, 0.5); }
  int Range(int min, int max) override {
    const int v = Next(ranges, min);
    EXPECT_TRUE(v >= min && v < max) << v << " outside [" << min << ", " << max << ")";
    return v;
  }
  std::deque<double> values;
  std::deque<int> ranges;

 private:
  template <class T>
  static T Next(std::deque<T>& queue, T fallback) {
    if (queue.empty()) return fallback;
    T v = queue.front();
    queue.pop_front();
    return v;
  }
};

inline ChoiceCondition Cond(CondType type, json::Value value,
                            Comparer comparer = Comparer::GREATER_THAN) {
  return ChoiceCondition(type, std::move(value), comparer);
}

inline ChoiceResultChange Change(ChangeType type, json::Value value,
                                 Modifier modifier = Modifier::add) {
  return ChoiceResultChange(type, std::move(value), modifier);
}

inline ChoiceResult Result(std::vector<ChoiceCondition> conditions,
                           std::vector<ChoiceResultChange> changes, std::string text = "") {
  return ChoiceResult(std::move(conditions), std::move(changes), std::move(text), "", {}, -1, -1);
}

// A choice offered at every age that may come again, with one result that always applies.
template <class T = ChoiceData>
std::shared_ptr<T> MakeChoice(int no, bool rewarded = false) {
  auto choice = std::make_shared<T>();
  choice->choice_no = no;
  choice->choice_text = "Choice " + std::to_string(no);
  choice->age_range = {0, 100};
  choice->rewarded = rewarded;
  choice->results = {Result({}, {Change(ChangeType::h, json::Value(1))})};
  return choice;
}

inline std::shared_ptr<ChoiceData> General(int no, bool rewarded = false) {
  return MakeChoice<ChoiceData>(no, rewarded);
}

inline std::shared_ptr<StoryChoiceData> Story(int no, bool rewarded = false) {
  return MakeChoice<StoryChoiceData>(no, rewarded);
}

class ChoiceTest : public storytest::StoryTest {
 protected:
  static constexpr int kStory = 3;

  ChoiceTest() {
    auto source = std::make_unique<ScriptedRandom>();
    random_ = source.get();
    engine::Random::SetSource(std::move(source));
    Engine();
    manager_ = &engine::SceneObject::Create("ChoiceManager").AddComponent<ChoiceManager>();
    game::StoryData story;
    story.storyID = kStory;
    story.turn = 20;
    story.job = "Officer";
    story.attributes = {{A::age, 30}, {A::hp, 60}, {A::b, 10}, {A::m, 20},   {A::a, 30},
                        {A::w, 50},   {A::h, 60},  {A::c, 40}, {A::karma, 5}};
    game::DataManagerNEW::DictStoryDatas()[kStory] = story;
    house_ = game::HouseData(3, kStory, story);
  }
  ~ChoiceTest() override { engine::Random::SetSource(nullptr); }

  // The general pool of the content.
  static void SetPool(std::vector<std::shared_ptr<ChoiceData>> pool) {
    game::DataManagerNEW::Choices() = std::move(pool);
  }
  // The general pool 1 to `count`, none rewarded.
  static void SetPool(int count) {
    std::vector<std::shared_ptr<ChoiceData>> pool;
    for (int no = 1; no <= count; ++no) pool.push_back(General(no));
    SetPool(std::move(pool));
  }
  // The story's own choices, in the content and in the test's house.
  void SetStoryChoices(game::StoryData::StoryChoiceList choices) {
    house_.localStoryData.storyChoices = choices;
    game::DataManagerNEW::DictStoryDatas()[kStory].choices = std::move(choices);
  }
  // Binds the test's house.
  void Bind() { manager_->Init(house_); }

  // The numbers in the turn's slots, "-" for an empty one; story choices as "s" + number.
  static std::vector<std::string> Numbers(const ChoiceManager::ChoiceSlots& slots) {
    std::vector<std::string> numbers;
    for (const auto& choice : slots) {
      numbers.push_back(!choice                 ? "-"
                        : choice->isStoryChoice ? "s" + std::to_string(choice->choice_no)
                                                : std::to_string(choice->choice_no));
    }
    return numbers;
  }
  // The house's last-shown slots in the same form.
  std::vector<std::string> Recorded() const {
    std::vector<std::string> numbers;
    if (!house_.lastShownChoiceData) return numbers;
    for (const auto& slot : *house_.lastShownChoiceData) {
      numbers.push_back(!slot             ? "-"
                        : !slot->isChoice ? "s" + std::to_string(slot->choiceNo)
                                          : std::to_string(slot->choiceNo));
    }
    return numbers;
  }
  // `count` equal shuffle keys, then `rest`.
  void Script(std::size_t count, std::vector<double> rest = {}, std::vector<int> ranges = {}) {
    random_->values.assign(count, 0.5);
    random_->values.insert(random_->values.end(), rest.begin(), rest.end());
    random_->ranges.assign(ranges.begin(), ranges.end());
  }

  ScriptedRandom* random_ = nullptr;
  ChoiceManager* manager_ = nullptr;
  game::HouseData house_;
};

using Strings = std::vector<std::string>;

}  // namespace choicetest

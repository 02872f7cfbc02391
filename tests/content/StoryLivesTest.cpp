// Every story played through the choice engine with the engine's seeded generator: a searching
// player finishes all three tasks within the turns, and careless lives picking at random finish
// tasks now and then, die now and then, and always have enough choices to draw from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/Random.h"
#include "story/content/ContentValue.h"
#include "story/data/DataManagerNEW.h"
#include "tests/content/ContentTest.h"
#include "tests/content/Life.h"
#include "tests/content/ReplayableRandom.h"

namespace contenttest {
namespace {

using A = game::EditorUtil::Attribute;
using End = Life::End;

// The sanitizer build runs several times slower: it searches from fewer seeds.
#ifdef CONTENT_TESTS_SANITIZED
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

constexpr int kRandomLives = 500;
constexpr std::uint64_t kRandomSeed = 1000;
constexpr int kOracleSeeds = kSanitized ? 2 : 5;
constexpr std::uint64_t kOracleSeed = 9000;
constexpr std::size_t kBeamWidth = 48;
constexpr std::size_t kPerStage = 4;
// The attributes the search weighs (health has its own weight).
const std::set<A> kScored{A::b, A::m, A::a, A::c, A::w, A::karma};

class StoryLivesTest : public ContentTest, public ::testing::WithParamInterface<int> {
 protected:
  // Every condition and change of the content could be tested and applied.
  void TearDown() override { EXPECT_TRUE(log_.Lines().empty()) << log_.Lines().front(); }
  ~StoryLivesTest() override { engine::Random::SetSource(nullptr); }
};

// One point of the search: the house after a pick and the random stream up to its next draw.
struct Node {
  game::HouseData house;
  ReplayableRandom::Trail trail;
  double score = 0;
};

int Attribute(const game::HouseData& house, A code) {
  const auto& attributes = house.localStoryData.attributes;
  auto found = attributes.find(code);
  return found == attributes.end() ? 0 : found->second;
}

// Per attribute, the value a story's conditions ask for at most ("greater than v": v + 1).
using Targets = std::map<A, int>;

Targets TargetsOf(const game::StoryData& story) {
  Targets targets;
  auto note = [&](const game::ChoiceCondition& condition) {
    const A code = static_cast<A>(condition.type);
    const std::optional<int> v = game::ContentValue::Integer(condition.value);
    if (condition.comparer != game::ChoiceCondition::Comparer::GREATER_THAN || !v) return;
    if (code == A::hidden_variable || !kScored.contains(code)) return;
    targets[code] = std::max(targets[code], *v + 1);
  };
  for (const auto& choice : story.choices) {
    for (const auto& condition : choice->conditions) note(condition);
    for (const auto& result : choice->results) {
      for (const auto& condition : result.conditions) note(condition);
    }
  }
  return targets;
}

// How promising a life looks: tasks first, then the story's items and counter, the attributes
// up to what the story asks of them, and health kept away from 0.
double Score(const game::HouseData& house, int tasksDone, const Targets& targets) {
  double score = 1000.0 * tasksDone +
                 100.0 * static_cast<double>(house.localStoryData.items.size()) +
                 60.0 * Attribute(house, A::hidden_variable);
  for (A code : kScored) {
    const auto target = targets.find(code);
    score += target == targets.end() ? 0.2 * std::min(Attribute(house, code), 100)
                                     : 3.0 * std::min(Attribute(house, code), target->second);
  }
  score += 3.0 * std::min(Attribute(house, A::hp), 50);
  return score;
}

// Where a life stands in its story: the items (task flags among them) and the counter.
auto Stage(const game::HouseData& house) {
  std::vector<std::string> items(house.localStoryData.items.begin(),
                                 house.localStoryData.items.end());
  std::sort(items.begin(), items.end());
  return std::make_pair(std::move(items), Attribute(house, A::hidden_variable));
}

// A beam search over the picks the draws offer, each path with its own random stream from
// `seed`: true when a path finishes the three tasks within the turns.
bool OracleFinishesAllTasks(game::ChoiceManager& manager, int storyId, std::uint64_t seed) {
  Life life(manager, storyId);
  const Targets targets = TargetsOf(game::DataManagerNEW::DictStoryDatas().at(storyId));
  std::vector<Node> beam{{life.House(), {seed, {}}, 0}};
  while (!beam.empty()) {
    std::vector<Node> next;
    for (const Node& node : beam) {
      life.House() = node.house;
      auto source = std::make_unique<ReplayableRandom>(node.trail);
      const ReplayableRandom* random = source.get();
      engine::Random::SetSource(std::move(source));
      const auto slots = life.Draw();
      const game::HouseData drawn = life.House();
      for (const auto& choice : slots) {
        if (!choice) continue;
        life.House() = drawn;
        const End end = life.Pick(*choice);
        if (life.TasksDone() == 3) return true;
        if (end != End::kPlaying) continue;
        next.push_back(
            {life.House(), random->GetTrail(), Score(life.House(), life.TasksDone(), targets)});
      }
    }
    std::sort(next.begin(), next.end(),
              [](const Node& x, const Node& y) { return x.score > y.score; });
    beam.clear();
    beam.reserve(kBeamWidth);
    // The best few of each stage, so that the beam keeps lives at several stages of the story.
    std::map<decltype(Stage(game::HouseData())), std::vector<const Node*>> stages;
    for (Node& node : next) {
      if (beam.size() == kBeamWidth) break;
      auto& kept = stages[Stage(node.house)];
      const bool same = std::any_of(kept.begin(), kept.end(), [&](const Node* other) {
        return other->house.localStoryData.attributes == node.house.localStoryData.attributes;
      });
      if (same || kept.size() == kPerStage) continue;
      beam.push_back(std::move(node));
      kept.push_back(&beam.back());
    }
  }
  return false;
}

TEST_P(StoryLivesTest, ASearchingPlayerFinishesAllThreeTasksWithinTheTurns) {
  const int story = GetParam();
  for (int i = 0; i < kOracleSeeds; ++i) {
    EXPECT_TRUE(OracleFinishesAllTasks(*manager_, story, kOracleSeed + i))
        << "story " << story << ", seed " << kOracleSeed + i;
  }
}

TEST_P(StoryLivesTest, RandomLivesFinishTasksSometimesDieSometimesAndNeverRunShortOfChoices) {
  const int story = GetParam();
  int livesWithATask = 0;
  int deaths = 0;
  int fewestEligible = 1 << 30;
  for (int i = 0; i < kRandomLives; ++i) {
    engine::Random::Seed(kRandomSeed + i);
    Life life(*manager_, story);
    End end = End::kPlaying;
    while (end == End::kPlaying) {
      fewestEligible = std::min(fewestEligible, life.EligiblePoolChoices());
      const auto slots = life.Draw();
      ASSERT_TRUE(std::all_of(slots.begin(), slots.end(), [](const auto& c) { return c; }))
          << "story " << story << ", seed " << kRandomSeed + i << ": an empty slot";
      end = life.Pick(*slots[engine::Random::Range(0, 4)]);
    }
    livesWithATask += life.TasksDone() > 0;
    deaths += end == End::kDied;
  }
  EXPECT_GT(livesWithATask, 0);
  EXPECT_GT(deaths, 0);
  EXPECT_GE(fewestEligible, 4);
  std::printf("story %d: %d of %d lives with a task, %d died, at least %d eligible\n", story,
              livesWithATask, kRandomLives, deaths, fewestEligible);
}

INSTANTIATE_TEST_SUITE_P(Stories, StoryLivesTest, ::testing::Range(0, 11),
                         [](const auto& info) { return "Story" + std::to_string(info.param); });

}  // namespace
}  // namespace contenttest

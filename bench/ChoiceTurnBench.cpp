// One turn of a life with the authored content: the choice engine draws the four choices, one is
// picked and its outcome applied to the house. Turn: the data manager is not started, so the
// saves after each change do nothing (target: under 20 microseconds). TurnWithSave: the data
// manager is started on a temporary data directory, every change serialises and writes the
// houses file at the frame's end, and the turn waits until the writes have landed; it counts the
// houses writes and the fsyncs per turn, on the main thread and on the workers, and the main
// thread's CPU time per turn (the benchmark's CPU column; target under 200 microseconds).
// TurnLargePoolLongHistory: Turn with a pool ten times the authored one and a history of 100,000
// picks (target: under 20 microseconds as well). A life starts again when its turns or its health
// run out. Prints the share of the turn that the writes take.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchRunner.h"
#include "bench/CountingFiles.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "foundation/MyUtil.h"
#include "json/Serializer.h"
#include "story/choices/ChoiceManager.h"
#include "story/content/MyConstants.h"
#include "story/data/DataManagerNEW.h"
#include "story/data/HousesSaveData.h"

namespace {

using game::ChoiceManager;
using game::DataManagerNEW;
using game::HouseData;

constexpr int kHouse = 0;
constexpr int kPoolCopies = 10;
constexpr int kHistory = 100000;
// Numbers of the added copies and of the history lie above every authored number.
constexpr int kNumberStep = 1000000;

enum class Content { Authored, LargePoolLongHistory };

// One data directory for the whole run, removed at its end.
const std::string& DataDir() {
  static const std::string dir = [] {
    char pattern[] = "/tmp/choice_turn_XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    return std::string(pattern);
  }();
  return dir;
}

class Session {
 public:
  explicit Session(bool withSave, Content content = Content::Authored) : withSave_(withSave) {
    // Emptied, not replaced: the save classes keep the paths of the first start for the process.
    for (const auto& entry : std::filesystem::directory_iterator(DataDir())) {
      std::filesystem::remove_all(entry.path());
    }
    DataManagerNEW::ResetProcessState();
    engine::Log::SetStderr(false);
    engine::Random::Seed(7);
    engine::EngineOptions options;
    options.virtualTime = true;
    options.dataDir = DataDir();
    options.files = &files_;
    options.resourceRoot = VANTORA_ASSETS_DIR;
    engine_ = std::make_unique<engine::Engine>(options);

    const int story = game::MyConstants::DICT_RELATION_HOUSE_STORY().at(kHouse);
    if (withSave_) {
      engine::SceneObject::Create("DataManagerNEW").AddComponent<DataManagerNEW>();
      while (!DataManagerNEW::InitializedDatas()) Frame();
      Settle();
      house_ = &game::HousesSaveData::DataContainer().Houses().at(kHouse);
    } else {
      using Tarvo::TarvoLibs::Utils::MyUtil;
      for (auto& loaded : json::Serializer::Read<std::vector<game::StoryData>>(
               MyUtil::LoadResourceTextFile(DataManagerNEW::curStoriesFileName()))) {
        DataManagerNEW::DictStoryDatas()[loaded.storyID] = std::move(loaded);
      }
      DataManagerNEW::Choices() = json::Serializer::Read<DataManagerNEW::ChoicePool>(
          MyUtil::LoadResourceTextFile(DataManagerNEW::curChoicesFileName()));
      ownHouse_ = HouseData(kHouse, story, DataManagerNEW::DictStoryDatas().at(story));
      house_ = &ownHouse_;
    }
    freshLife_ = HouseData(kHouse, story, DataManagerNEW::DictStoryDatas().at(story));
    keepHistory_ = content == Content::LargePoolLongHistory;
    *house_ = freshLife_;
    if (keepHistory_) Enlarge();
    manager_ = &engine::SceneObject::Create("ChoiceManager").AddComponent<ChoiceManager>();
    manager_->Init(*house_);
  }

  ~Session() {
    Settle();
    engine_.reset();
    DataManagerNEW::ResetProcessState();
    engine::Log::SetStderr(true);
  }

  void Turn() {
    game::LocalStoryData& life = house_->localStoryData;
    if (life.remainingTurn <= 0 || life.attributes[game::EditorUtil::Attribute::hp] <= 0) {
      // In place: the engine keeps the same record (and a long history, its picks).
      std::vector<int> history = std::move(house_->selectedChoices);
      *house_ = freshLife_;
      if (keepHistory_) house_->selectedChoices = std::move(history);
    }
    ChoiceManager::ChoiceSlots* slots = manager_->GetChoices(false);
    if (!slots) std::abort();
    for (std::size_t k = 0; k < ChoiceManager::kSlots; ++k) {
      const auto& choice = (*slots)[(turns_ + k) % ChoiceManager::kSlots];
      if (!choice) continue;
      auto result = manager_->ChooseChoice(*choice);
      benchmark::DoNotOptimize(result);
      break;
    }
    --life.remainingTurn;
    ++turns_;
    if (withSave_) Settle();
  }

 private:
  // The pool ten times over (the copies numbered apart) and a long history of other numbers.
  void Enlarge() {
    auto& pool = *DataManagerNEW::Choices();
    const std::size_t authored = pool.size();
    for (int copy = 1; copy < kPoolCopies; ++copy) {
      for (std::size_t k = 0; k < authored; ++k) {
        auto choice = std::make_shared<game::ChoiceData>(*pool[k]);
        choice->choice_no += copy * kNumberStep;
        pool.push_back(std::move(choice));
      }
    }
    for (int k = 0; k < kHistory; ++k) {
      house_->selectedChoices.push_back(kPoolCopies * kNumberStep + k);
    }
  }

  void Frame() { engine_->Frame(1.0 / 60); }
  void Settle() {
    while (DataManagerNEW::WorkPending()) Frame();
  }

 public:
  bench::CountingFiles files_{std::this_thread::get_id()};

 private:
  bool withSave_;
  bool keepHistory_ = false;
  std::unique_ptr<engine::Engine> engine_;
  HouseData ownHouse_;
  HouseData freshLife_;
  HouseData* house_ = nullptr;
  ChoiceManager* manager_ = nullptr;
  std::size_t turns_ = 0;
};

void Turn(benchmark::State& state) {
  Session session(false);
  for (auto _ : state) session.Turn();
}
BENCHMARK(Turn)->Unit(benchmark::kMicrosecond);

void TurnLargePoolLongHistory(benchmark::State& state) {
  Session session(false, Content::LargePoolLongHistory);
  for (auto _ : state) session.Turn();
}
BENCHMARK(TurnLargePoolLongHistory)->Unit(benchmark::kMicrosecond);

void TurnWithSave(benchmark::State& state) {
  Session session(true);
  const long mainBefore = session.files_.mainSyncs;
  const long workerBefore = session.files_.workerSyncs;
  const long writesBefore = session.files_.housesWrites;
  for (auto _ : state) session.Turn();
  const auto turns = static_cast<double>(state.iterations());
  state.counters["houses_writes"] = (session.files_.housesWrites - writesBefore) / turns;
  state.counters["main_fsyncs"] = (session.files_.mainSyncs - mainBefore) / turns;
  state.counters["worker_fsyncs"] = (session.files_.workerSyncs - workerBefore) / turns;
}
BENCHMARK(TurnWithSave)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  const std::map<std::string, double> times = bench::RunBenchmarks(argc, argv);
  std::filesystem::remove_all(DataDir());
  const auto turn = times.find("Turn");
  const auto saved = times.find("TurnWithSave/real_time");
  if (turn != times.end() && saved != times.end() && saved->second > 0) {
    std::printf("\nturn without the write: %.2f us (target under 20 us)\n", turn->second);
    if (const auto large = times.find("TurnLargePoolLongHistory"); large != times.end()) {
      std::printf(
          "turn with a pool of %dx and a history of %d picks: %.2f us (target under 20 us)\n",
          kPoolCopies, kHistory, large->second);
    }
    std::printf("turn with the save of the houses file: %.2f us, of which the write takes %.0f%%\n",
                saved->second, 100.0 * (saved->second - turn->second) / saved->second);
    if (const auto cpu = times.find("TurnWithSave/real_time/cpu"); cpu != times.end()) {
      std::printf(
          "main thread per turn with the save: %.2f us of CPU (target under 200 us); "
          "the writes and syncs per turn are the counters above\n",
          cpu->second);
    }
  }
  return 0;
}

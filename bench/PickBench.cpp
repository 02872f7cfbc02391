// Whole lives played as a player plays them: the main scene on the real data manager and the real
// file system (counted), choices tapped as a click is (the hit test, then the frame that delivers
// it), each result popup shown by the popup queue and closed with its button. Per pick it
// measures the main thread's CPU time in the tap's frame (the pick, its saves handed over, its
// popup built and shown) and in the hit test (together, target under 200 microseconds), the most
// expensive frame and the main thread's CPU time from the tap until the next choices can be
// tapped, the other threads' CPU time (the save worker's encoding, writing and backup), the houses
// writes and the syncs on each thread; and the peak memory (max RSS) after start-up and after the
// lives. Each life is house 0 from an empty data directory with the same seed. Own main: --lives=N
// (3 by default); the benchmark library's flags that scripts/bench passes are ignored.
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <numeric>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/ProgramSettings.h"
#include "async/MainThreadQueue.h"
#include "bench/CountingFiles.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/TapHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"
#include "story/data/DataManagerNEW.h"
#include "story/popups/PopupGameFinish.h"
#include "tests/support/game/GameplayTest.h"

namespace {

constexpr int kHouse = 0;
constexpr double kFrame = 1.0 / 60;
// Frames between two looks at the screen while a popup moves or waits.
constexpr int kFramesPerLook = 6;

double CpuSeconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
double MainCpu() { return CpuSeconds(CLOCK_THREAD_CPUTIME_ID); }
double ProcessCpu() { return CpuSeconds(CLOCK_PROCESS_CPUTIME_ID); }

double PeakRssMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// What one pick cost, from the tap until the next choices could be tapped.
struct PickCost {
  double hitTest = 0;  // finding the button under the click
  double tapFrame = 0;
  long tapWrites = 0;  // houses writes handed over by the tap's frame
  double cycle = 0;
  double worstFrame = 0;
  int frames = 0;
};

struct Life {
  std::vector<PickCost> picks;
  double mainCpu = 0;
  double otherCpu = 0;
  long housesWrites = 0;
  long mainSyncs = 0;
  long workerSyncs = 0;
};

// The gameplay tests' scripted player, measuring its frames.
class LifePlayer : public gameplaytest::GameplayTest {
 public:
  explicit LifePlayer(bench::CountingFiles& files) : counted_(files) {
    files_ = &files;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir_)) {
      std::filesystem::remove_all(entry.path());
    }
  }
  void TestBody() override {}

  // Starts the engine and opens the house; the start-up is not measured.
  void Open() { OpenHouse(kHouse); }

  Life Play() {
    Life life;
    const long writes = counted_.housesWrites, mainSyncs = counted_.mainSyncs,
               workerSyncs = counted_.workerSyncs;
    const double main = MainCpu(), process = ProcessCpu();
    PickCost* current = nullptr;
    double waited = 0;
    for (int step = 0; step < 20000; ++step) {
      engine::SceneObject* top = TopPopup();
      if (top && top->ActiveInHierarchy()) {
        if (top->GetComponent<game::PopupGameFinish>()) break;
        Measured(current, [&] { HandleTopPopup(Thrive); });
        Frames(current, kFramesPerLook);
      } else if (ChoicesReady()) {
        // The saves run on the worker; those of the tap's frame are counted once they have
        // landed, after the earlier ones.
        waited += SavesLanded();
        current = &life.picks.emplace_back();
        const long before = counted_.housesWrites;
        const bool picked = Tap(*current);
        waited += SavesLanded();
        current->tapWrites = counted_.housesWrites - before;
        if (!picked) {
          // Nothing takes the tap yet (a choice still popping in): look again a little later.
          life.picks.pop_back();
          current = nullptr;
          Frames(current, kFramesPerLook);
        }
      } else {
        Frames(current, kFramesPerLook);
      }
    }
    // The writes of the last pick land before the counts are read.
    game::DataManagerNEW::FlushSaves();
    while (game::DataManagerNEW::WorkPending()) Engine().Frame(kFrame);
    life.mainCpu = MainCpu() - main - waited;
    life.otherCpu = ProcessCpu() - process - waited - life.mainCpu;
    life.housesWrites = counted_.housesWrites - writes;
    life.mainSyncs = counted_.mainSyncs - mainSyncs;
    life.workerSyncs = counted_.workerSyncs - workerSyncs;
    return life;
  }

 private:
  // Runs `work` (a frame or a tap's frame) and counts its main-thread time to the pick.
  // Taps the best choice as a click in the window does: the hit test finds the button under the
  // point, and the next frame delivers the tap. False when nothing took it.
  bool Tap(PickCost& pick) {
    const int slot = BestChoice(Thrive);
    if (slot < 0) return false;
    engine::SceneObject& button = Gameplay().choiceButtons[static_cast<size_t>(slot)]->Owner();
    const engine::Vec2 point = engine::RectTransform::Of(button).WorldRect().Center();
    engine::SceneObject* hit = nullptr;
    pick.hitTest = Measured(&pick, [&] { hit = engine::UiInput::HitTest(point); });
    engine::TapHandler* handler = engine::Input::FindTapHandler(button);
    if (!engine::UiInput::Enabled() || !hit || !handler || !handler->ActsOnTap() ||
        engine::Input::FindTapHandler(*hit) != handler) {
      return false;
    }
    Engine().GetInput().QueueTap(button, point);
    pick.tapFrame = Measured(&pick, [this] { Engine().Frame(kFrame); });
    return true;
  }

  // Waits until the saves handed over have landed; gives the main thread's time in the wait,
  // which is not the game's.
  static double SavesLanded() {
    const double start = MainCpu();
    while (game::DataManagerNEW::WorkPending()) {
      async::MainThreadQueue::Instance().Drain();
      std::this_thread::yield();
    }
    return MainCpu() - start;
  }

  static double Measured(PickCost* pick, const std::function<void()>& work) {
    const double start = MainCpu();
    work();
    const double spent = MainCpu() - start;
    if (pick) {
      pick->cycle += spent;
      pick->worstFrame = std::max(pick->worstFrame, spent);
      ++pick->frames;
    }
    return spent;
  }
  void Frames(PickCost* pick, int count) {
    for (int i = 0; i < count; ++i) Measured(pick, [this] { Engine().Frame(kFrame); });
  }

  bench::CountingFiles& counted_;
};

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

int LivesFlag(int argc, char** argv) {
  constexpr std::string_view kFlag = "--lives=";
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with(kFlag)) return std::max(1, std::atoi(arg.substr(kFlag.size()).data()));
  }
  return 3;
}

}  // namespace

int main(int argc, char** argv) {
  // The heap grows as the program's does.
  app::ProgramSettings::SetHeapGrowth();
  const int lives = LivesFlag(argc, argv);
  engine::Log::SetStderr(false);
  bench::CountingFiles files(std::this_thread::get_id());
  std::vector<double> hit, tap, both, cycle, worst, frames, perPickMain, perPickOther;
  std::vector<double> tapWrites, writes, mainSyncs, workerSyncs;
  double startRss = 0;
  std::size_t picks = 0;
  for (int k = 0; k < lives; ++k) {
    LifePlayer player(files);
    player.Open();
    if (k == 0) startRss = PeakRssMegabytes();
    const Life life = player.Play();
    if (life.picks.empty()) {
      std::fprintf(stderr, "pick_bench: no choice could be picked\n");
      return 1;
    }
    const auto n = static_cast<double>(life.picks.size());
    picks += life.picks.size();
    for (const PickCost& pick : life.picks) {
      hit.push_back(pick.hitTest);
      tap.push_back(pick.tapFrame);
      both.push_back(pick.hitTest + pick.tapFrame);
      cycle.push_back(pick.cycle);
      worst.push_back(pick.worstFrame);
      frames.push_back(pick.frames);
      tapWrites.push_back(static_cast<double>(pick.tapWrites));
    }
    perPickMain.push_back(life.mainCpu / n);
    perPickOther.push_back(life.otherCpu / n);
    writes.push_back(static_cast<double>(life.housesWrites) / n);
    mainSyncs.push_back(static_cast<double>(life.mainSyncs) / n);
    workerSyncs.push_back(static_cast<double>(life.workerSyncs) / n);
  }
  const double p95 = [&] {
    std::vector<double> sorted = tap;
    std::sort(sorted.begin(), sorted.end());
    return sorted[sorted.size() * 95 / 100];
  }();
  std::printf("%d whole lives of house %d, %zu picks\n", lives, kHouse, picks);
  std::printf("main thread in the tap's frame: median %.1f us, 95th percentile %.1f us\n",
              Median(tap) * 1e6, p95 * 1e6);
  std::printf("main thread in the hit test of the tap: median %.1f us\n", Median(hit) * 1e6);
  std::printf(
      "main thread for the tap as the player pays it (hit test and tap's frame): median %.1f us "
      "(target under 200 us)\n",
      Median(both) * 1e6);
  std::printf(
      "main thread from the tap to the next choices: %.1f us over %.0f frames, the worst frame "
      "%.1f us (medians)\n",
      Median(cycle) * 1e6, Median(frames), Median(worst) * 1e6);
  std::printf("per pick over a life: main thread %.1f us, other threads %.1f us of CPU\n",
              Median(perPickMain) * 1e6, Median(perPickOther) * 1e6);
  const double meanTapWrites =
      std::accumulate(tapWrites.begin(), tapWrites.end(), 0.0) / static_cast<double>(picks);
  std::printf(
      "houses writes: %.2f from the tap's frame (target 1), %.2f per pick in all (the closing "
      "of the result popup starts the next turn)\n",
      meanTapWrites, Median(writes));
  std::printf("fsyncs per pick: %.2f on the main thread, %.2f on the workers\n", Median(mainSyncs),
              Median(workerSyncs));
  std::printf("peak memory (max RSS): %.1f MB after start-up, %.1f MB after the lives\n", startRss,
              PeakRssMegabytes());
  return 0;
}

// The cost of one engine frame: 2,000 objects with a behaviour each, whose frame step does a
// little work, and 500 routines that resume every frame. Prints the time per behaviour step
// (frame time / 2,000) as seconds_per_step (so "13n" is 13 ns).
#include <benchmark/benchmark.h>

#include "engine/Engine.h"

namespace {

class Stepper : public engine::Behaviour {
 public:
  int steps = 0;

 protected:
  void Update() override { ++steps; }
};

engine::Routine EveryFrame(int& count) {
  for (;;) {
    co_await engine::NextFrame();
    ++count;
  }
}

void BM_Frame(benchmark::State& state) {
  constexpr int kObjects = 2000, kRoutines = 500;
  engine::EngineOptions options;
  options.virtualTime = true;
  engine::Engine engine(options);
  auto& root = engine::SceneObject::Create("Root");
  int resumed = 0;
  for (int i = 0; i < kObjects; ++i) {
    auto& o = engine::SceneObject::Create("Object" + std::to_string(i), &root);
    auto& stepper = o.AddComponent<Stepper>();
    if (i < kRoutines) stepper.StartRoutine(EveryFrame(resumed));
  }
  engine.Frame(1.0 / 60);  // the starts
  for (auto _ : state) engine.Frame(1.0 / 60);
  benchmark::DoNotOptimize(resumed);
  state.counters["seconds_per_step"] = benchmark::Counter(
      kObjects, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

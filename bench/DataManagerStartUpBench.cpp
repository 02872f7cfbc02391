// The data manager's whole start-up on the authored content, headless with the files in memory:
// a first start (no save files: both containers grown and written with their backups) and a
// start with the save files of an earlier run. Printed next to the floor, the time Boost.JSON
// alone takes to parse the same JSON texts (the content, and for the second case the JSON inside
// the two save files), with the ratio (target within 3x), the main thread's CPU time beside the
// wall time (which also counts the frames' waits for the file work) and the peak memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <boost/json/parse.hpp>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "bench/BenchRunner.h"
#include "engine/Engine.h"
#include "engine/FaultInjectingFileSystem.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "foundation/Crypto.h"
#include "foundation/GZip.h"
#include "story/data/DataManagerNEW.h"

namespace {

using game::DataManagerNEW;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Texts {
  std::map<std::string, std::string> content;  // resource file -> text
  std::map<std::string, std::string> saves;    // save file -> protected text
  std::string savesJson[2];
};

std::unique_ptr<engine::FaultInjectingFileSystem> Files(const Texts& texts, bool withSaves) {
  auto files = std::make_unique<engine::FaultInjectingFileSystem>();
  files->CreateDirs("data");
  files->CreateDirs("assets/StreamingAssets");
  for (const auto& [path, text] : texts.content) files->WriteFileAtomically(path, text);
  if (withSaves) {
    for (const auto& [path, text] : texts.saves) files->WriteFileAtomically(path, text);
  }
  return files;
}

// Runs one start-up to ready on `files`; the engine and its files live until the saves end.
void StartUp(engine::FileSystem& files, benchmark::State* state) {
  DataManagerNEW::ResetProcessState();
  engine::EngineOptions options;
  options.virtualTime = true;
  options.files = &files;
  options.dataDir = "data";
  options.resourceRoot = "assets";
  engine::Engine engine(options);
  if (state) state->ResumeTiming();
  engine::SceneObject::Create("DataManagerNEW").AddComponent<DataManagerNEW>();
  while (!DataManagerNEW::InitializedDatas()) engine.Frame(1.0 / 60);
  if (state) state->PauseTiming();
  while (DataManagerNEW::WorkPending()) {
    engine.Frame(1.0 / 60);
    std::this_thread::yield();
  }
}

const Texts& TheTexts() {
  static const Texts texts = [] {
    Texts t;
    for (const char* name : {"stories_en", "choices_en"}) {
      t.content[std::string("assets/StreamingAssets/") + name + ".json"] =
          ReadFile(std::string(VANTORA_ASSETS_DIR "/StreamingAssets/") + name + ".json");
    }
    auto files = Files(t, false);
    StartUp(*files, nullptr);
    for (const auto& [path, text] : files->Files()) {
      if (path.ends_with(".dat") || path.ends_with(".bkp")) t.saves[path] = text;
    }
    using Tarvo::TarvoLibs::Utils::Crypto;
    using Tarvo::TarvoLibs::Utils::GZip;
    t.savesJson[0] = GZip::DecompressData(Crypto::Decrypt(t.saves.at("data/HousesSaveData.dat")));
    t.savesJson[1] =
        GZip::DecompressData(Crypto::Decrypt(t.saves.at("data/GameProgressSaveData.dat")));
    return t;
  }();
  return texts;
}

void Run(benchmark::State& state, bool withSaves) {
  const Texts& texts = TheTexts();
  for (auto _ : state) {
    state.PauseTiming();
    auto files = Files(texts, withSaves);
    StartUp(*files, &state);
    files.reset();
    state.ResumeTiming();
  }
}

void FirstStart(benchmark::State& state) { Run(state, false); }
void WithSaveFiles(benchmark::State& state) { Run(state, true); }

void ParseContent(benchmark::State& state) {
  const Texts& texts = TheTexts();
  for (auto _ : state) {
    for (const auto& [path, text] : texts.content)
      benchmark::DoNotOptimize(boost::json::parse(text));
  }
}

void ParseContentAndSaves(benchmark::State& state) {
  const Texts& texts = TheTexts();
  for (auto _ : state) {
    for (const auto& [path, text] : texts.content)
      benchmark::DoNotOptimize(boost::json::parse(text));
    for (const std::string& text : texts.savesJson) {
      benchmark::DoNotOptimize(boost::json::parse(text));
    }
  }
}

BENCHMARK(FirstStart)->Unit(benchmark::kMicrosecond);
BENCHMARK(WithSaveFiles)->Unit(benchmark::kMicrosecond);
BENCHMARK(ParseContent)->Unit(benchmark::kMicrosecond);
BENCHMARK(ParseContentAndSaves)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  engine::Log::SetStderr(false);
  const std::map<std::string, double> times = bench::RunBenchmarks(argc, argv);
  std::printf("\nstart-up time over parsing the same JSON with Boost.JSON (target within 3x):\n");
  const std::pair<const char*, const char*> pairs[] = {{"FirstStart", "ParseContent"},
                                                       {"WithSaveFiles", "ParseContentAndSaves"}};
  for (const auto& [ours, floor] : pairs) {
    const auto a = times.find(ours);
    const auto b = times.find(floor);
    if (a == times.end() || b == times.end()) continue;
    std::printf("  %-14s %8.1f us over %8.1f us: %.2fx\n", ours, a->second, b->second,
                a->second / b->second);
    // The wall time also counts the waits of the frames for the workers' file work.
    const auto cpu = times.find(std::string(ours) + "/cpu");
    const auto floorCpu = times.find(std::string(floor) + "/cpu");
    if (cpu != times.end() && floorCpu != times.end() && floorCpu->second > 0) {
      std::printf("  %-14s %8.1f us of CPU over %8.1f us: %.2fx\n", "", cpu->second,
                  floorCpu->second, cpu->second / floorCpu->second);
    }
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("peak memory: %ld KB\n", usage.ru_maxrss);
  return 0;
}

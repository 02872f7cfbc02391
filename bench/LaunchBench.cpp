// Launch to the first town frame: the real program started as a player starts it, headless and in
// the window (SDL's dummy video driver, the frame written as a picture), on an empty and on a full
// data directory (ten houses with long histories and large record files), timed from the start of
// the process to the answer of the command that shows the town (headless) or to its end (window),
// beside an empty program linked against the same libraries (target within 1.5x headless). Then
// the breakdown of the headless launch, measured in processes of their own: the libraries (the
// empty program), the set-up, the splash, the frame that builds the town and the first town
// frame, with the content, the saves and the scene documents inside them; and the peak memory
// (max RSS) of every launch.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/GameComponents.h"
#include "app/ProgramSettings.h"
#include "bench/BenchRunner.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Settings.h"
#include "engine/audio/AudioSystem.h"
#include "engine/document/Documents.h"
#include "engine/document/EngineComponents.h"
#include "engine/present/HeadlessDriver.h"
#include "engine/ui/UiSystem.h"
#include "foundation/FoundationComponents.h"
#include "foundation/MyUtil.h"
#include "json/Serializer.h"
#include "story/data/DataManagerNEW.h"
#include "story/data/HousesSaveData.h"

namespace {

namespace fs = std::filesystem;
using game::DataManagerNEW;
using Clock = std::chrono::steady_clock;

constexpr int kPicksPerHouse = 10000;
constexpr int kRecordLines = 20000;
// The splash hands over to the town after 3.5 s; the next frame is the first town frame.
constexpr const char* kToTown = "advance 3.5\nframes 1\n";
constexpr double kTownSeconds = 3.5 + 1.0 / 60;

double Seconds(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// The wall time and this thread's CPU time since it was made.
struct Mark {
  Clock::time_point wall = Clock::now();
  double cpu = ThreadCpuSeconds();
};

const fs::path& Scratch() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("vantora-launch-" + std::to_string(getpid()));
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

// Runs `fn` in a child process of its own (the save classes keep their first paths for the
// process), which hands back its numbers through a pipe.
std::vector<double> InChild(const std::function<std::vector<double>()>& fn) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) throw std::runtime_error("no pipe");
  pid_t pid = fork();
  if (pid == 0) {
    close(pipeFds[0]);
    std::vector<double> numbers = fn();
    const auto bytes = static_cast<ssize_t>(numbers.size() * sizeof(double));
    const bool written =
        write(pipeFds[1], numbers.data(), numbers.size() * sizeof(double)) == bytes;
    _exit(written ? 0 : 1);
  }
  close(pipeFds[1]);
  std::vector<double> numbers;
  double value = 0;
  while (read(pipeFds[0], &value, sizeof value) == sizeof value) numbers.push_back(value);
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("a part failed");
  return numbers;
}

engine::EngineOptions Options(const std::string& dataDir) {
  engine::EngineOptions options;
  options.virtualTime = true;
  options.dataDir = dataDir;
  options.resourceRoot = VANTORA_ASSETS_DIR;
  return options;
}

void Settle(engine::Engine& engine) {
  while (DataManagerNEW::WorkPending()) engine.Frame(1.0 / 60);
}

// A data directory after long play: every house opened with a long history, and the record
// files of the stand-ins grown large.
void MakeFullDataDir(const fs::path& dir) {
  fs::create_directories(dir);
  InChild([&] {
    engine::Log::SetStderr(false);
    engine::Engine engine(Options(dir.string()));
    engine::SceneObject::Create("DataManagerNEW").AddComponent<DataManagerNEW>();
    while (!DataManagerNEW::InitializedDatas()) engine.Frame(1.0 / 60);
    Settle(engine);
    const auto& pool = *DataManagerNEW::Choices();
    for (game::HouseData& house : game::HousesSaveData::DataContainer().Houses()) {
      house.isHouseInitializedBefore = true;
      for (int k = 0; k < kPicksPerHouse; ++k) {
        house.selectedChoices.push_back(pool[k % pool.size()]->choice_no);
      }
    }
    DataManagerNEW::SaveHouseData();
    DataManagerNEW::SaveGameProgressData();
    DataManagerNEW::FlushSaves();
    Settle(engine);
    for (const char* name : {"analytics.jsonl", "attribution.jsonl", "social.jsonl"}) {
      std::ofstream record(dir / name);
      for (int k = 0; k < kRecordLines; ++k) {
        record << "{\"event\":\"c_launch_life_\",\"parameters\":{\"house\":" << k % 10
               << ",\"turn\":" << k << "}}\n";
      }
    }
    return std::vector<double>{};
  });
}

struct Launch {
  double seconds = 0;
  double cpuSeconds = 0;  // the whole run's, its end too
  long maxRssKb = 0;
};

// Starts `args` with standard input and output on pipes and `input` written to it. With `oks`
// above 0 the time ends at that many "ok" answers (the run is then told to quit); else at the end
// of the process. The peak memory is the process's whole run.
Launch Start(const std::vector<std::string>& args, const std::string& input, int oks,
             bool dummyVideo) {
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("no pipe");
  const auto start = Clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 2);
    for (int fd : {in[0], in[1], out[0], out[1], null}) close(fd);
    if (dummyVideo) setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  Launch launch;
  if (!input.empty() && write(in[1], input.data(), input.size()) < 0) {
    throw std::runtime_error("the program takes no input");
  }
  std::string pending;
  std::array<char, 4096> buffer;
  int seen = 0;
  while (oks > 0 && seen < oks) {
    ssize_t n = read(out[0], buffer.data(), buffer.size());
    if (n <= 0) throw std::runtime_error(args[0] + " ended before the town");
    pending.append(buffer.data(), static_cast<size_t>(n));
    for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
      const std::string line = pending.substr(0, end);
      if (line == "ok") ++seen;
      if (line.starts_with("error:")) throw std::runtime_error(args[0] + ": " + line);
    }
  }
  if (oks > 0) {
    launch.seconds = Seconds(start);
    const std::string quit = "quit\n";
    if (write(in[1], quit.data(), quit.size()) < 0) throw std::runtime_error("no quit");
  }
  close(in[1]);
  while (read(out[0], buffer.data(), buffer.size()) > 0) {
  }
  close(out[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  if (oks == 0) launch.seconds = Seconds(start);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error(args[0] + " failed");
  }
  launch.maxRssKb = usage.ru_maxrss;
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec);
  };
  launch.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  return launch;
}

// The last launch of each kind, for its peak memory and CPU time.
std::map<std::string, Launch>& LastLaunches() {
  static std::map<std::string, Launch> launches;
  return launches;
}

// A fresh copy of the data directory for each launch (a launch saves into it).
fs::path FreshDataDir(bool full) {
  const fs::path dir = Scratch() / "run";
  fs::remove_all(dir);
  if (full) {
    fs::copy(Scratch() / "full", dir, fs::copy_options::recursive);
  } else {
    fs::create_directories(dir);
  }
  return dir;
}

void Floor(benchmark::State& state, const char* program, const char* name) {
  Launch launch;
  for (auto _ : state) {
    launch = Start({program}, "", 0, false);
    state.SetIterationTime(launch.seconds);
  }
  LastLaunches()[name] = launch;
}

void Program(benchmark::State& state, bool window, bool full) {
  const char* name = window ? (full ? "window, full data" : "window, empty data")
                            : (full ? "headless, full data" : "headless, empty data");
  Launch launch;
  for (auto _ : state) {
    const fs::path dir = FreshDataDir(full);
    if (window) {
      std::ostringstream after;
      after << kTownSeconds;
      const std::string picture = (Scratch() / "town.png").string();
      launch = Start({VANTORA_PROGRAM, "--data-dir", dir.string(), "--screenshot", picture,
                      "--after", after.str()},
                     "", 0, true);
    } else {
      launch =
          Start({VANTORA_PROGRAM, "--headless", "--data-dir", dir.string()}, kToTown, 2, false);
    }
    state.SetIterationTime(launch.seconds);
  }
  LastLaunches()[name] = launch;
}

void FloorHeadless(benchmark::State& state) {
  Floor(state, VANTORA_LAUNCH_FLOOR, "floor, headless");
}
void FloorWindow(benchmark::State& state) {
  Floor(state, VANTORA_LAUNCH_FLOOR_WINDOW, "floor, window");
}
void HeadlessEmpty(benchmark::State& state) { Program(state, false, false); }
void HeadlessFull(benchmark::State& state) { Program(state, false, true); }
void WindowEmpty(benchmark::State& state) { Program(state, true, false); }
void WindowFull(benchmark::State& state) { Program(state, true, true); }

BENCHMARK(FloorHeadless)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FloorWindow)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(HeadlessEmpty)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(HeadlessFull)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(WindowEmpty)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(WindowFull)->UseManualTime()->Unit(benchmark::kMillisecond);

// The parts of the headless launch after the libraries, in seconds, in the order they run: the
// program's set-up before its first scene, the splash scene built, the splash's frames, the frame
// that builds the town, the first town frame. Then four measured apart that run inside those:
// the content, the saves (the data manager's start-up without its content), the parse of the two
// scene documents and the preparation of the main scene's.
enum Part {
  SetUp,
  SplashBuild,
  SplashFrames,
  TownBuild,
  FirstFrame,
  Content,
  Saves,
  Documents,
  Prepared,
  kParts
};
constexpr int kInLaunch = Content;
constexpr const char* kPartNames[kParts] = {"set-up (settings, components, engine)",
                                            "splash scene built",
                                            "splash frames",
                                            "frame that builds the town",
                                            "first town frame",
                                            "content",
                                            "saves",
                                            "scene documents parsed",
                                            "main scene's document prepared"};

// Adds the wall and CPU time since `from` to `part` of `times` (the wall times, then the CPU
// times).
void Add(std::vector<double>& times, int part, const Mark& from) {
  times[part] += Seconds(from.wall);
  times[kParts + part] += ThreadCpuSeconds() - from.cpu;
}

std::vector<double> Since(const Mark& from) {
  return {Seconds(from.wall), ThreadCpuSeconds() - from.cpu};
}

std::vector<double> MeasureParts(const fs::path& dir) {
  // The program's own start, as main() makes it.
  std::vector<double> parts = InChild([&] {
    const Mark start;
    app::ProgramSettings::SetHeapGrowth();
    engine::Documents::ReadAheadAtStart(VANTORA_ASSETS_DIR, "Scenes/Main");
    engine::Settings& settings = engine::Settings::Global();
    app::ProgramSettings::Define(settings);
    settings.SetFlag("data_dir", dir.string());
    settings.SetFlag("resources", VANTORA_ASSETS_DIR);
    engine::Log::SetStderr(false);
    app::ProgramSettings::ApplyToFoundation(settings);
    engine::Engine engine(app::ProgramSettings::EngineOptionsFrom(settings, true));
    engine::Documents::Current().ReadAhead("Scenes/Main");
    DataManagerNEW::ReadAhead();
    engine::UiSystem::Current().ReadSpritesAhead();
    engine::AudioSystem::Current().ReadClipsAhead();
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
    engine::EngineComponents::Register(registry);
    Tarvo::TarvoLibs::Utils::FoundationComponents::Register(registry);
    game::GameComponents::Register(registry);
    engine::Documents::Current().TypesRegistered();
    engine::Documents::RegisterScene(engine.Scenes(), "Splash");
    engine::Documents::RegisterScene(engine.Scenes(), "Main");
    std::vector<double> times(2 * kParts);
    Add(times, SetUp, start);
    Mark mark;
    engine.Scenes().Load(size_t{0});
    Add(times, SplashBuild, mark);
    std::ostringstream answers;
    engine::HeadlessDriver driver(engine, answers);
    while (engine.Scenes().ActiveName() != "Main") {
      mark = Mark();
      driver.RunFrames(1);
      Add(times, engine.Scenes().ActiveName() == "Main" ? TownBuild : SplashFrames, mark);
    }
    mark = Mark();
    driver.RunFrames(1);
    Add(times, FirstFrame, mark);
    DataManagerNEW::FlushSaves();
    Settle(engine);
    return times;
  });
  const auto apart = [&](int part, const std::function<std::vector<double>()>& fn) {
    const std::vector<double> times = InChild(fn);
    parts[part] = times[0];
    parts[kParts + part] = times[1];
  };
  apart(Content, [&] {
    engine::Log::SetStderr(false);
    engine::Engine engine(Options(dir.string()));
    using Tarvo::TarvoLibs::Utils::MyUtil;
    const Mark start;
    auto stories = json::Serializer::Read<std::vector<game::StoryData>>(
        MyUtil::LoadResourceTextFile(DataManagerNEW::curStoriesFileName()));
    auto choices = json::Serializer::Read<DataManagerNEW::ChoicePool>(
        MyUtil::LoadResourceTextFile(DataManagerNEW::curChoicesFileName()));
    benchmark::DoNotOptimize(stories);
    benchmark::DoNotOptimize(choices);
    return Since(start);
  });
  apart(Saves, [&] {
    engine::Log::SetStderr(false);
    engine::Engine engine(Options(dir.string()));
    const Mark start;
    engine::SceneObject::Create("DataManagerNEW").AddComponent<DataManagerNEW>();
    while (!DataManagerNEW::InitializedDatas()) engine.Frame(1.0 / 60);
    const std::vector<double> times = Since(start);
    Settle(engine);
    return times;
  });
  parts[Saves] -= parts[Content];
  parts[kParts + Saves] -= parts[kParts + Content];
  apart(Documents, [&] {
    engine::Log::SetStderr(false);
    engine::Engine engine(Options(dir.string()));
    const Mark start;
    engine::Documents::Current().Load("Scenes/Splash");
    engine::Documents::Current().Load("Scenes/Main");
    return Since(start);
  });
  apart(Prepared, [&] {
    engine::Log::SetStderr(false);
    engine::Engine engine(Options(dir.string()));
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
    engine::EngineComponents::Register(registry);
    Tarvo::TarvoLibs::Utils::FoundationComponents::Register(registry);
    game::GameComponents::Register(registry);
    engine::Documents::Current().Load("Scenes/Main");
    const Mark start;
    engine::Documents::Current().Prepare("Scenes/Main");
    return Since(start);
  });
  return parts;
}

// The median of each part over a few runs.
std::vector<double> MedianParts(const fs::path& dir, int runs) {
  std::vector<std::vector<double>> all(2 * kParts);
  for (int run = 0; run < runs; ++run) {
    const std::vector<double> parts = MeasureParts(dir);
    for (int p = 0; p < 2 * kParts; ++p) all[p].push_back(parts[p]);
  }
  std::vector<double> medians(2 * kParts);
  for (int p = 0; p < 2 * kParts; ++p) {
    std::nth_element(all[p].begin(), all[p].begin() + runs / 2, all[p].end());
    medians[p] = all[p][runs / 2];
  }
  return medians;
}

// The shared libraries a program maps at its start ("--count" makes the floor say).
int LibrariesOf(const char* program) {
  std::string command = std::string(program) + " --count";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  int count = 0;
  if (!pipe || std::fscanf(pipe.get(), "%d", &count) != 1) return 0;
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  engine::Log::SetStderr(false);
  MakeFullDataDir(Scratch() / "full");
  std::map<std::string, double> times;
  try {
    times = bench::RunBenchmarks(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "launch_bench: %s\n", e.what());
    fs::remove_all(Scratch());
    return 1;
  }
  const auto ms = [&](const std::string& name) {
    const auto it = times.find(name);
    return it == times.end() ? 0.0 : it->second;
  };
  std::printf("\nlaunch to the first town frame, over an empty program with the same libraries:\n");
  const double floorHeadless = ms("FloorHeadless/manual_time");
  const double floorWindow = ms("FloorWindow/manual_time");
  std::printf("  floor, headless libraries (%d):  %6.2f ms\n", LibrariesOf(VANTORA_LAUNCH_FLOOR),
              floorHeadless);
  std::printf("  floor, window libraries (%d):    %6.2f ms\n",
              LibrariesOf(VANTORA_LAUNCH_FLOOR_WINDOW), floorWindow);
  const std::pair<const char*, const char*> rows[] = {{"HeadlessEmpty", "headless, empty data"},
                                                      {"HeadlessFull", "headless, full data"},
                                                      {"WindowEmpty", "window, empty data"},
                                                      {"WindowFull", "window, full data"}};
  for (const auto& [name, label] : rows) {
    const bool window = std::string(name).starts_with("Window");
    const double t = ms(std::string(name) + "/manual_time");
    const double floor = window ? floorWindow : floorHeadless;
    if (t <= 0 || floor <= 0) continue;
    std::printf("  %-22s %6.2f ms  %5.2fx the floor%s\n", label, t, t / floor,
                window ? " (to its end, the frame written as a picture)" : " (target 1.5x)");
  }
  std::printf(
      "\nthe headless launch, part by part (medians of 5 runs, each in a process of its "
      "own):\n");
  for (bool full : {false, true}) {
    const fs::path dir = FreshDataDir(full);
    const std::vector<double> parts = MedianParts(dir, 5);
    std::printf("  %s data directory:%*s wall   main-thread CPU\n", full ? "full" : "empty",
                full ? 23 : 22, "");
    std::printf("    %-40s %7.2f ms\n", "libraries (the empty program)", floorHeadless);
    double sum = floorHeadless, cpuSum = 0;
    for (int p = 0; p < kParts; ++p) {
      if (p == kInLaunch) {
        std::printf("    %-40s %7.2f ms %7.2f ms (the launch: %.2f ms)\n    inside those:\n", "sum",
                    sum, cpuSum,
                    ms(full ? "HeadlessFull/manual_time" : "HeadlessEmpty/manual_time"));
      }
      std::printf("    %-40s %7.2f ms %7.2f ms\n", kPartNames[p], parts[p] * 1000,
                  parts[kParts + p] * 1000);
      if (p < kInLaunch) {
        sum += parts[p] * 1000;
        cpuSum += parts[kParts + p] * 1000;
      }
    }
  }
  std::printf("\npeak memory (max RSS) of the launch, and the CPU time of the whole run:\n");
  for (const auto& [name, launch] : LastLaunches()) {
    std::printf("  %-28s %7ld KB %7.2f ms\n", name.c_str(), launch.maxRssKb,
                launch.cpuSeconds * 1000);
  }
  fs::remove_all(Scratch());
  return 0;
}

// The draw cost of one frame of the game's main scene with SDL's software renderer over a surface
// (as the screenshots draw it), on the screens a first start passes through when played headless:
// the intro, the town map, the shop, the ad popup over the map when the shop closes and the
// gameplay screen with the result popup of the first pick when the first house is lived again.
// Beside them, in the same run, a floor frame of comparable content: a clear, 60 rectangles and 40
// cached labels. Prints the median CPU time per frame of each screen and its ratio to the floor
// (target: within 1.5x). Then it runs itself under xvfb-run with --window 10: with --window SECONDS
// it plays the town map in the window for that long instead and prints its frames per second.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameComponents.h"
#include "app/ProgramSettings.h"
#include "async/MainThreadQueue.h"
#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/document/Documents.h"
#include "engine/document/EngineComponents.h"
#include "engine/present/FrameRenderer.h"
#include "engine/present/HeadlessDriver.h"
#include "engine/present/Window.h"
#include "engine/ui/Fonts.h"
#include "foundation/FoundationComponents.h"
#include "platform/store/StoreSdk.h"
#include "story/data/DataManagerNEW.h"

namespace {

constexpr int kWidth = 540, kHeight = 960;
constexpr int kFrames = 200;

// The CPU time of the calling thread in milliseconds: the software renderer draws on it, and the
// machine may be shared, so the wall clock would count the time others take.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The median CPU time of one call of `draw`, in milliseconds.
double MedianMs(const std::function<void()>& draw) {
  for (int i = 0; i < 10; ++i) draw();  // the caches fill
  std::vector<double> times;
  for (int i = 0; i < kFrames; ++i) {
    const double start = ThreadCpuMs();
    draw();
    times.push_back(ThreadCpuMs() - start);
  }
  std::nth_element(times.begin(), times.begin() + kFrames / 2, times.end());
  return times[kFrames / 2];
}

// Clear, 60 blended rectangles (one of them the whole screen) and 40 labels whose textures are
// made once.
double FloorMs(SDL_Renderer* renderer) {
  TTF_Font* font = engine::Fonts::Instance().Get(24, false);
  std::vector<SDL_Texture*> labels;
  for (int i = 0; i < 40 && font; ++i) {
    std::string text = "Label number " + std::to_string(i);
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) continue;
    labels.push_back(SDL_CreateTextureFromSurface(renderer, s));
    SDL_FreeSurface(s);
  }
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  double ms = MedianMs([&] {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    for (int i = 0; i < 60; ++i) {
      SDL_Rect r =
          i == 0 ? SDL_Rect{0, 0, kWidth, kHeight} : SDL_Rect{(i % 3) * 180, (i / 3) * 48, 170, 44};
      SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(40 * i), 120, 200, i == 0 ? 255 : 200);
      SDL_RenderFillRect(renderer, &r);
    }
    for (size_t i = 0; i < labels.size(); ++i) {
      int w = 0, h = 0;
      SDL_QueryTexture(labels[i], nullptr, nullptr, &w, &h);
      SDL_Rect dst{static_cast<int>(i % 2) * 270, static_cast<int>(i / 2) * 48, w, h};
      SDL_RenderCopy(renderer, labels[i], nullptr, &dst);
    }
    SDL_RenderPresent(renderer);
  });
  for (SDL_Texture* t : labels) SDL_DestroyTexture(t);
  return ms;
}

struct Screen {
  const char* name;
  std::vector<std::string> reach;  // driver commands from the previous screen
};

}  // namespace

int main(int argc, char** argv) {
  // Other flags (those a benchmark runner gives every program) are ignored.
  double windowSeconds = 0;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) == "--window") windowSeconds = std::atof(argv[i + 1]);
  }
  const std::filesystem::path dataDir =
      std::filesystem::temp_directory_path() / ("frame_draw_bench_" + std::to_string(getpid()));
  std::filesystem::remove_all(dataDir);
  engine::Settings& settings = engine::Settings::Global();
  app::ProgramSettings::Define(settings);
  settings.SetFlag("data_dir", dataDir.string());
  settings.SetFlag("resources", VANTORA_ASSETS_DIR);
  app::ProgramSettings::ApplyToFoundation(settings);
  engine::Log::SetStderr(false);
  engine::Random::Seed(7);
  engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
  engine::EngineComponents::Register(registry);
  Tarvo::TarvoLibs::Utils::FoundationComponents::Register(registry);
  game::GameComponents::Register(registry);
  platform::store::StoreSdk::AskPlayer(false);

  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "no software renderer: %s\n", SDL_GetError());
    return 1;
  }
  const double floor = windowSeconds > 0 ? 1 : FloorMs(renderer);
  if (windowSeconds <= 0) std::printf("%-24s %7.2f ms\n", "floor frame", floor);

  const std::vector<Screen> screens = {
      {"intro", {"until-idle"}},
      {"town map",
       {"tap Popups/PopupIntro/Text1/Next", "advance 5", "tap Popups/PopupIntro/Next3/Next",
        "advance 9", "tap Popups/PopupIntro/Next5/Next", "advance 12", "back", "advance 1"}},
      {"shop", {"tap TopBar/Counters/Gems", "advance 1.6"}},
      {"town map, ad popup", {"back", "advance 1.5"}},
      // The ad popup declined, the first house lived again: its presentation, then the first
      // pick of the tutorial's choices brings the result popup over the gameplay screen.
      {"gameplay, result popup",
       {"tap AdPopup/Popup/Close", "advance 1", "tap Popups/TutorialFirstFrame/Frame0", "advance 6",
        "tap Popups/PopupGameStartVezi/Panel/Slide1/Button", "advance 3",
        "tap Popups/PopupGameStartVezi/Panel/Slide2/Button", "advance 3",
        "tap Popups/PopupGameStartVezi/Panel/Slide3/Button", "advance 3",
        "tap Popups/PopupGameStartVezi/Panel/Slide4/Button", "advance 10",
        "tap Popups/TutorialChoices/Choice1", "advance 2",
        "expect Popups/PopupResult/Panel/Ok OK"}},
  };
  int code = 0;
  {
    engine::Engine engine(app::ProgramSettings::EngineOptionsFrom(settings, true));
    engine::Documents::RegisterScene(engine.Scenes(), "Splash");
    engine::Documents::RegisterScene(engine.Scenes(), "Main");
    engine.Scenes().Load(size_t{0});
    std::ostringstream answers;
    engine::HeadlessDriver driver(engine, answers);
    engine::FrameRenderer frame(renderer, {kWidth, kHeight}, surface);
    for (const Screen& screen : screens) {
      if (windowSeconds > 0 && screen.name == screens[2].name) {
        engine::WindowOptions options;
        options.title = "frame_draw_bench";
        options.playSeconds = windowSeconds;
        engine::Window window(engine, options);
        code = window.Run();
        std::printf("window, town map: %.1f frames a second over %.0f s\n",
                    window.FramesShown() / windowSeconds, windowSeconds);
        break;
      }
      for (const std::string& command : screen.reach) {
        if (!driver.Execute(command)) {
          std::fprintf(stderr, "%s: %s failed:\n%s\n", screen.name, command.c_str(),
                       answers.str().c_str());
          code = 1;
        }
      }
      if (windowSeconds > 0) continue;
      const double ms = MedianMs([&] { frame.Draw(engine); });
      std::printf("%-24s %7.2f ms  %5.2fx the floor (target 1.5x)\n", screen.name, ms, ms / floor);
    }
    engine.RequestQuit();
    while (game::DataManagerNEW::WorkPending()) async::MainThreadQueue::Instance().Drain();
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  std::filesystem::remove_all(dataDir);
  if (windowSeconds <= 0 && code == 0) {
    // The window's rate, in a virtual display of its own.
    std::fflush(stdout);
    if (std::system("command -v xvfb-run >/dev/null") != 0) {
      std::printf("window, town map: not measured (xvfb-run is not installed)\n");
    } else if (std::system(("xvfb-run -a '" +
                            std::filesystem::read_symlink("/proc/self/exe").string() +
                            "' --window 10 2>/dev/null | grep window")
                               .c_str()) != 0) {
      std::printf("window, town map: the run under xvfb-run failed\n");
    }
  }
  return code;
}

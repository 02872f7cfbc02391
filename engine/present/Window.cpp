/*
 * Runs one loop for both play and screenshots: take the waiting events, step the engine, draw,
 * present, then see whether the run is over. Play steps by measured time and a screenshot by a
 * fixed step. Mouse positions are turned into screen units with y upwards before they reach the
 * UI. The SDL objects depend on each other, so the order in which they are made and released
 * matters.
 */
#include "engine/present/Window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <memory>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/audio/AudioSystem.h"
#include "engine/present/FrameRenderer.h"
#include "engine/present/SdlAudioOutput.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

constexpr double kFrameSeconds = 1.0 / 60;
constexpr int kDragStart = 8;     // pixels a press moves before it is a drag, not a tap
constexpr float kWheelStep = 48;  // screen units a wheel notch scrolls

template <class T, void (*Free)(T*)>
struct Deleter {
  void operator()(T* p) const {
    if (p) Free(p);
  }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, Deleter<SDL_Surface, SDL_FreeSurface>>;
using RendererPtr = std::unique_ptr<SDL_Renderer, Deleter<SDL_Renderer, SDL_DestroyRenderer>>;
using WindowPtr = std::unique_ptr<SDL_Window, Deleter<SDL_Window, SDL_DestroyWindow>>;
using TexturePtr = std::unique_ptr<SDL_Texture, Deleter<SDL_Texture, SDL_DestroyTexture>>;

// The topmost scroll view whose viewport holds `point`.
ScrollView* ScrollViewAt(Engine& engine, Vec2 point) {
  auto views = engine.FindAll<ScrollView>(false);
  for (auto it = views.rbegin(); it != views.rend(); ++it) {
    ScrollView* view = *it;
    // A view that is off, or whose groups let the pointer through, is passed over for one beneath
    // it.
    if (!view->Enabled() || !CanvasGroup::BlocksRaycastsAt(view->Owner())) continue;
    if (RectTransform::Of(view->Owner()).WorldRect().Contains(point)) return view;
  }
  return nullptr;
}

// The size that fits the screen's proportions into most of the display.
void FitToDisplay(Vec2 screen, int& width, int& height) {
  width = static_cast<int>(screen.x);
  height = static_cast<int>(screen.y);
  SDL_Rect bounds;
  // When the display cannot be measured, the size stays at one pixel per screen unit.
  if (SDL_GetDisplayUsableBounds(0, &bounds) != 0 || bounds.h <= 0) return;
  // The smaller ratio keeps the proportions. For 540 x 960 on a usable 1920 x 1000, the height
  // decides: 900 / 960 = 0.9375, a window of 506 x 900.
  double k = std::min(bounds.w * 0.95 / screen.x, bounds.h * 0.9 / screen.y);
  width = static_cast<int>(screen.x * k);
  height = static_cast<int>(screen.y * k);
}

}  // namespace

void Window::OpenUrl(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) != 0) Log::Error("Cannot open " + url + ": " + SDL_GetError());
}

Window::Window(Engine& engine, WindowOptions options)
    : engine_(engine), options_(std::move(options)) {}

int Window::Run() {
  framesShown_ = 0;
  const bool screenshot = !options_.screenshot.empty();
  const Vec2 screen = UiSystem::Current().ScreenSize();
  bool video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  // A driver named in the environment is a deliberate choice and is accepted, even one that shows
  // nothing.
  if (video && !screenshot && !SDL_getenv("SDL_VIDEODRIVER")) {
    // SDL falls back to drivers that show nothing when there is no display.
    std::string driver = SDL_GetCurrentVideoDriver();
    if (driver == "offscreen" || driver == "dummy") {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      // SDL's start succeeded, so the message below needs a reason set by hand.
      SDL_SetError("there is no display");
      video = false;
    }
  }
  if (!video && !screenshot) {
    Log::Error(std::string("No window can be opened (") + SDL_GetError() +
               "); run with --headless.");
    return 1;
  }
  // Screenshots sample their pictures pixel for pixel; the window smooths them as it scales.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, screenshot ? "nearest" : "linear");
  // Locals are destroyed in reverse order, so on an early return the texture goes before its
  // renderer and the renderer before its window.
  WindowPtr window;
  RendererPtr shown;
  TexturePtr frameTexture;
  if (video) {
    int w = 0, h = 0;
    FitToDisplay(screen, w, h);
    window.reset(SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_RESIZABLE));
    if (window) {
      shown.reset(SDL_CreateRenderer(window.get(), -1,
                                     SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
      // Tried when no accelerated renderer with vsync can be had.
      if (!shown) shown.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
    }
    if (shown) {
      // SDL now scales the picture and also reports mouse events in these units, so toScreen has
      // only to flip y.
      SDL_RenderSetLogicalSize(shown.get(), static_cast<int>(screen.x), static_cast<int>(screen.y));
      if (screenshot) {
        frameTexture.reset(
            SDL_CreateTexture(shown.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                              static_cast<int>(screen.x), static_cast<int>(screen.y)));
      }
    } else if (!screenshot) {
      Log::Error(std::string("No window can be opened (") + SDL_GetError() +
                 "); run with --headless.");
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      return 1;
    }
  }
  // A screenshot is drawn by the software renderer into a frame of its own, which gives the same
  // bytes on every machine; the window draws straight into its own renderer.
  SurfacePtr frame;
  RendererPtr software;
  if (screenshot) {
    frame.reset(SDL_CreateRGBSurfaceWithFormat(
        0, static_cast<int>(screen.x), static_cast<int>(screen.y), 32, SDL_PIXELFORMAT_ARGB8888));
    software.reset(frame ? SDL_CreateSoftwareRenderer(frame.get()) : nullptr);
    if (!software) {
      Log::Error(std::string("The frame cannot be drawn: ") + SDL_GetError());
      return 1;
    }
  }
  SDL_RendererInfo info{};
  // The renderer is asked what it really got, as the software fallback was made without vsync. The
  // screenshot test comes first because `shown` may be null then.
  const bool vsync = !screenshot && SDL_GetRendererInfo(shown.get(), &info) == 0 &&
                     (info.flags & SDL_RENDERER_PRESENTVSYNC);
  int code = 0;
  {
    // The inner block ends the life of this renderer before the SDL renderer it draws with is
    // released below.
    FrameRenderer renderer(screenshot ? software.get() : shown.get(), screen, frame.get());
    std::unique_ptr<SdlAudioOutput> sound;
    if (!screenshot) {
      sound = std::make_unique<SdlAudioOutput>();
      AudioSystem::Current().SetOutput(sound.get());
    }
    bool pressed = false, dragging = false;
    Vec2 pressAt, lastAt;
    // SDL counts y from the top and the engine from the bottom: 100 on a screen 960 high becomes
    // 860.
    auto toScreen = [&](int x, int y) { return Vec2{static_cast<float>(x), screen.y - y}; };
    double elapsed = 0;
    Uint64 last = SDL_GetPerformanceCounter();
    while (!engine_.HasQuit()) {
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
        switch (e.type) {
          case SDL_QUIT:
            engine_.SetPaused(true);
            engine_.RequestQuit();
            break;
          case SDL_KEYDOWN:
            // Holding the key down counts as one press.
            if (e.key.keysym.sym == SDLK_ESCAPE && !e.key.repeat) engine_.GetInput().QueueBack();
            break;
          case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) {
              pressed = true, dragging = false;
              pressAt = lastAt = toScreen(e.button.x, e.button.y);
            }
            break;
          case SDL_MOUSEMOTION:
            if (pressed) {
              Vec2 at = toScreen(e.motion.x, e.motion.y);
              // The distance is the sum of both directions: 5 across and 4 down make 9, a drag. It
              // stays a drag until the next press, even if the pointer returns.
              if (!dragging &&
                  std::abs(at.y - pressAt.y) + std::abs(at.x - pressAt.x) > kDragStart) {
                dragging = true;
              }
              if (dragging) {
                // The view is looked up where the press began, so a drag that leaves the viewport
                // keeps scrolling it.
                if (ScrollView* view = ScrollViewAt(engine_, pressAt))
                  view->ScrollBy(at.y - lastAt.y);
              }
              // Kept up to date before the drag starts too, so the first scroll does not jump by
              // the whole starting distance.
              lastAt = at;
            }
            break;
          case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && pressed) {
              if (!dragging) UiInput::TapAt(toScreen(e.button.x, e.button.y));
              pressed = false;
            }
            break;
          case SDL_MOUSEWHEEL: {
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            float lx = 0, ly = 0;
            // Unlike the events, SDL_GetMouseState gives window coordinates, which must be
            // converted here.
            if (shown) SDL_RenderWindowToLogical(shown.get(), x, y, &lx, &ly);
            Vec2 at{lx, screen.y - ly};
            if (ScrollView* view = ScrollViewAt(engine_, at))
              view->ScrollBy(-e.wheel.y * kWheelStep);
            break;
          }
          default:
            break;
        }
      }
      if (engine_.HasQuit()) break;
      Uint64 now = SDL_GetPerformanceCounter();
      double seconds = screenshot ? kFrameSeconds
                                  : static_cast<double>(now - last) / SDL_GetPerformanceFrequency();
      last = now;
      // After a stall of 3 s the game moves on by only 0.25 s, while `elapsed` grows by the full
      // 3, so `playSeconds` measures real time.
      engine_.Frame(std::clamp(seconds, 0.0, 0.25));
      elapsed += seconds;
      if (engine_.HasQuit()) break;
      renderer.Draw(engine_);
      if (frameTexture) {
        // The picture was drawn into memory; the window shows a copy of it.
        SDL_UpdateTexture(frameTexture.get(), nullptr, frame->pixels, frame->pitch);
        SDL_RenderClear(shown.get());
        SDL_RenderCopy(shown.get(), frameTexture.get(), nullptr, nullptr);
      }
      if (shown) SDL_RenderPresent(shown.get());
      ++framesShown_;
      // The tolerance absorbs rounding in the summed steps, which could otherwise cost one more
      // frame. With a wait of 0 the first frame is saved.
      if (screenshot && elapsed + 1e-9 >= options_.screenshotAfter) {
        if (IMG_SavePNG(frame.get(), options_.screenshot.c_str()) != 0) {
          Log::Error("The screenshot " + options_.screenshot +
                     " cannot be written: " + IMG_GetError());
          code = 1;
        }
        engine_.RequestQuit();
        break;
      }
      if (options_.playSeconds > 0 && elapsed >= options_.playSeconds) {
        engine_.SetPaused(true);
        engine_.RequestQuit();
        break;
      }
      // With vsync the present waits for the display instead.
      if (!screenshot && !vsync) {
        double spent =
            static_cast<double>(SDL_GetPerformanceCounter() - now) / SDL_GetPerformanceFrequency();
        // `now` was taken before the step, so stepping and drawing both count: 4 ms spent leaves
        // 12.67, cut to a sleep of 12.
        if (spent < kFrameSeconds) SDL_Delay(static_cast<Uint32>((kFrameSeconds - spent) * 1000));
      }
    }
    // The audio system was given a plain pointer, which must be cleared before `sound` is
    // destroyed.
    if (sound) AudioSystem::Current().SetOutput(nullptr);
  }
  // Released by hand, because the locals would otherwise outlive the video subsystem that is shut
  // down here.
  software.reset();
  frameTexture.reset();
  shown.reset();
  window.reset();
  if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return code;
}

}  // namespace engine

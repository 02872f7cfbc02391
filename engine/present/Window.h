// Window plays the engine in an SDL window: portrait 540 x 960 screen units, scaled to fit the
// display. Each frame is drawn by FrameRenderer straight into the window's renderer (accelerated
// with vsync when the machine has one, SDL's software renderer otherwise). A mouse click is a tap
// (see UiInput), the mouse wheel and a drag scroll the scroll view under the pointer, Escape is the
// back key, and closing the window runs the pause and quit steps. Sound plays through
// SdlAudioOutput. With a screenshot file the run takes frames of exactly 1/60 s drawn by the
// software renderer into a frame of their own (the same bytes on every machine), writes the frame
// after the given seconds as a PNG and ends; it then needs no display (the window is shown when one
// can be opened) and makes no sound. Main thread only; drives an Engine it does not own.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

class Engine;

struct WindowOptions {
  std::string title;       // the program's name
  std::string screenshot;  // empty: play until the window closes
  double screenshotAfter = 0;
  double playSeconds = 0;  // without a screenshot: ends the game after that long (0: never)
};

class Window {
 public:
  Window(Engine& engine, WindowOptions options);
  // Plays until the game quits; gives the exit code (1 when no window could be opened, or the
  // screenshot not written; the error is logged).
  int Run();
  // Opens a web address in the desktop's browser (the engine's URL opener in the window).
  static void OpenUrl(const std::string& url);
  // The frames drawn by the last Run.
  int64_t FramesShown() const { return framesShown_; }

 private:
  Engine& engine_;
  WindowOptions options_;
  int64_t framesShown_ = 0;
};

}  // namespace engine

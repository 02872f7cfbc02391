// HeadlessDriver plays the game without a window, on the engine's virtual clock, from text
// commands: a script file, or standard input line by line, so that a test program can drive it.
// Every command gets an answer on the output stream that ends with a line "ok" or
// "error: <why>". Commands:
//   frames N              run N frames (at most an hour's worth at 60 per second)
//   advance SECONDS       run frames until SECONDS of real (virtual) time have passed (at
//                         most an hour: a command always ends in bounded time)
//   until-idle [SECONDS]  run frames until no behaviour is left to start and no routine, delayed
//                         call, tween or queued work is left
//                         (at most SECONDS, 60 by default, an hour at most; past that it
//                         is an error)
//   tap PATH              tap the object at PATH (names from the root joined by "/"), one frame;
//                         a UI object is tapped at its centre, as a player would: an error when
//                         the UI input is off or something drawn over it takes the tap
//   tap-label TEXT        tap the first interactable button whose label shows TEXT, one frame
//   back                  press the back key, one frame
//   dump                  print the visible tree (see TreeDump)
//   expect PATH TEXT      check the text of the label on PATH (or the first one below it)
//   pause | resume        the application pause and resume steps
//   set-time ISO-8601     set the wall clock ("2024-05-01T12:00:00+02:00" sets the zone too)
//   quit                  the quit steps; the run ends
// A PATH or TEXT may be written in double quotes; blank lines and lines starting with "#" are
// skipped without an answer. The first command runs after a first frame, as a player sees the
// screen before tapping it. Frames last 1 / the target frame rate (1/60 s when none is set).
// Main thread only; drives an Engine and writes to a stream it does not own.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace engine {

class Engine;
class SceneObject;

class HeadlessDriver {
 public:
  // The longest wait and the most frames one command may ask for.
  static constexpr int kLongestWait = 3600;
  static constexpr int64_t kMostFrames = int64_t{kLongestWait} * 60;

  HeadlessDriver(Engine& engine, std::ostream& out) : engine_(engine), out_(out) {}

  // Runs one command line and writes its answer; false when the answer is an error.
  bool Execute(std::string_view line);
  // Runs the lines of `in` until its end or the end of the game; with `stopOnError` the first
  // error ends the run. Gives 0, or 1 when an error ended the run.
  int Run(std::istream& in, bool stopOnError);
  // The quit command ran or the game quit.
  bool Finished() const;

  double FrameSeconds() const;
  void RunFrames(int64_t count);
  void Advance(double seconds);

 private:
  // Runs the command; gives "" when it went well, else why not. Output goes to `text`.
  std::string Dispatch(std::string_view command, std::string_view args, std::string& text);
  std::string Tap(std::string_view path);
  std::string TapLabel(std::string_view label);
  // Taps `object` (named so in errors) where a player would: on a UI object, at the centre of
  // its rectangle, refused when the UI input is off or something else there takes the tap.
  std::string Deliver(SceneObject& object, const std::string& named);
  std::string Expect(std::string_view args);
  std::string UntilIdle(std::string_view args);
  // The object at `path` when it is active; else "" in `error`.
  SceneObject* FindActive(std::string_view path, std::string& error);

  Engine& engine_;
  std::ostream& out_;
  bool quit_ = false;
};

}  // namespace engine

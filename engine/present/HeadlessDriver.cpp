/*
 * Turns lines of text into calls on the engine and writes an answer for each command. Execute
 * trims and splits a line, Dispatch picks the command, and the helpers give back an empty string
 * on success or the reason for failure, which Execute prints. The engine steps only when a command
 * runs frames, so taps and the back key are queued on its input first and a frame is run after
 * them.
 */
#include "engine/present/HeadlessDriver.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>

#include "engine/Engine.h"
#include "engine/TapHandler.h"
#include "engine/Vector.h"
#include "engine/WallClock.h"
#include "engine/present/TreeDump.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"

namespace engine {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Reads one argument from the front of `s`: a double-quoted text (with \" \\ \n escapes) or a
// run of non-blank characters; with `rest` an unquoted argument takes the whole remainder.
std::string TakeArgument(std::string_view& s, bool rest) {
  // The caller's view is moved past what was read, so a second call gets the next argument, as
  // Expect does.
  s = Trim(s);
  std::string out;
  if (!s.empty() && s.front() == '"') {
    size_t i = 1;
    // A text without its closing quote runs to the end of the line.
    for (; i < s.size() && s[i] != '"'; ++i) {
      // A backslash that is the last character has nothing to escape and is kept as it is.
      if (s[i] == '\\' && i + 1 < s.size()) {
        ++i;
        out += s[i] == 'n' ? '\n' : s[i];
      } else {
        out += s[i];
      }
    }
    // Without a closing quote, i + 1 is past the end, and removing more than the size is
    // undefined.
    s.remove_prefix(std::min(i + 1, s.size()));
    return out;
  }
  // With `rest`, a path or text that holds blanks needs no quotes.
  size_t end = rest ? s.size() : std::min(s.find_first_of(" \t"), s.size());
  out = std::string(s.substr(0, end));
  s.remove_prefix(end);
  return out;
}

template <class T>
bool ParseNumber(std::string_view s, T& out) {
  s = Trim(s);
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // The whole text must be used up: "12x" stops at the x and fails. A value too large for T fails
  // through `ec`.
  return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

std::string Quoted(std::string_view s) { return TreeDump::Quote(s); }

}  // namespace

double HeadlessDriver::FrameSeconds() const {
  // Read again for each frame, so a rate changed by the game during a run counts from the next
  // frame on.
  int fps = engine_.Clock().TargetFrameRate();
  return 1.0 / (fps > 0 ? fps : 60);
}

void HeadlessDriver::RunFrames(int64_t count) {
  for (int64_t i = 0; i < count && !engine_.HasQuit(); ++i) engine_.Frame(FrameSeconds());
}

void HeadlessDriver::Advance(double seconds) {
  double left = seconds;
  // Repeated subtraction leaves rounding dust, which must not become a frame of its own.
  while (!engine_.HasQuit() && left > FrameClock::kEpsilon) {
    // The last frame is cut to what is left: 0.04 s at 60 frames per second gives two frames of
    // 1/60 s and one of about 0.0067 s.
    double step = std::min(FrameSeconds(), left);
    engine_.Frame(step);
    left -= step;
  }
}

bool HeadlessDriver::Finished() const { return quit_ || engine_.HasQuit(); }

bool HeadlessDriver::Execute(std::string_view line) {
  line = Trim(line);
  if (line.empty() || line.front() == '#') return true;
  size_t space = std::min(line.find_first_of(" \t"), line.size());
  std::string_view command = line.substr(0, space), args = Trim(line.substr(space));
  std::string text, error;
  // This first frame may itself end the game, so Finished is tested after it.
  if (engine_.Clock().FrameCount() == 0) RunFrames(1);  // the screen is up before any command
  if (Finished()) {
    error = "the game has quit";
  } else {
    error = Dispatch(command, args, text);
  }
  out_ << text;
  if (error.empty()) {
    out_ << "ok\n";
  } else {
    out_ << "error: " << error << "\n";
  }
  // A program that drives the game through a pipe waits for this answer before it sends more.
  out_.flush();
  return error.empty();
}

int HeadlessDriver::Run(std::istream& in, bool stopOnError) {
  std::string line;
  // Finished is tested first, so that after the end no further line is waited for on standard
  // input.
  while (!Finished() && std::getline(in, line)) {
    if (!Execute(line) && stopOnError) return 1;
  }
  return 0;
}

std::string HeadlessDriver::Dispatch(std::string_view command, std::string_view args,
                                     std::string& text) {
  if (command == "frames") {
    int64_t n = 0;
    if (!ParseNumber(args, n) || n < 0 || n > kMostFrames) {
      return "frames needs a whole number of frames from 0 to " + std::to_string(kMostFrames);
    }
    RunFrames(n);
    return "";
  }
  if (command == "advance") {
    double seconds = 0;
    // from_chars also reads "nan", which would pass both range comparisons, so isfinite has to
    // refuse it.
    if (!ParseNumber(args, seconds) || !std::isfinite(seconds) || seconds < 0 ||
        seconds > kLongestWait) {
      return "advance needs a number of seconds from 0 to " + std::to_string(kLongestWait);
    }
    Advance(seconds);
    return "";
  }
  if (command == "until-idle") return UntilIdle(args);
  if (command == "tap") return Tap(TakeArgument(args, true));
  if (command == "tap-label") return TapLabel(TakeArgument(args, true));
  if (command == "back") {
    engine_.GetInput().QueueBack();
    RunFrames(1);
    return "";
  }
  if (command == "dump") {
    text = TreeDump::Of(engine_);
    return "";
  }
  if (command == "expect") return Expect(args);
  if (command == "pause" || command == "resume") {
    engine_.SetPaused(command == "pause");
    return "";
  }
  if (command == "set-time") {
    auto instant = WallClock::Parse(TakeArgument(args, true));
    if (!instant) return "set-time needs a date and time like 2024-05-01T12:00:00Z";
    engine_.Wall().Set(instant->utc, instant->offset);
    return "";
  }
  if (command == "quit") {
    engine_.RequestQuit();
    RunFrames(1);
    // Makes Finished true whatever HasQuit says after the frame.
    quit_ = true;
    return "";
  }
  return "unknown command " + Quoted(command);
}

SceneObject* HeadlessDriver::FindActive(std::string_view path, std::string& error) {
  SceneObject* object = engine_.FindByPath(path);
  if (!object) {
    error = "no object at " + Quoted(path);
    return nullptr;
  }
  if (!object->ActiveInHierarchy()) {
    error = Quoted(path) + " is not active";
    return nullptr;
  }
  return object;
}

std::string HeadlessDriver::Tap(std::string_view path) {
  std::string error;
  SceneObject* object = FindActive(path, error);
  if (!object) return error;
  TapHandler* handler = Input::FindTapHandler(*object);
  if (!handler) return "nothing at " + Quoted(path) + " takes a tap";
  if (!handler->ActsOnTap()) return "the button at " + Quoted(path) + " is not interactable";
  return Deliver(*object, Quoted(path));
}

std::string HeadlessDriver::Deliver(SceneObject& object, const std::string& named) {
  std::optional<Vec2> point;
  auto* rect = object.GetComponent<RectTransform>();
  // An object without a rectangle or outside a canvas has no point on the screen to test; its tap
  // is queued with `point` empty.
  if (rect && object.GetComponentInParent<Canvas>()) {
    if (!UiInput::Enabled()) return "the UI input is off";
    point = rect->WorldRect().Center();
    SceneObject* hit = UiInput::HitTest(*point);
    // Handlers are compared, not objects: the hit may be another object, such as a label inside
    // the button, and still lead to the same handler.
    if (!hit || Input::FindTapHandler(*hit) != Input::FindTapHandler(object)) {
      return "the tap on " + named + " lands on " +
             (hit ? Quoted(hit->Path()) : std::string("nothing that takes it"));
    }
  }
  engine_.GetInput().QueueTap(object, point);
  RunFrames(1);
  return "";
}

std::string HeadlessDriver::TapLabel(std::string_view label) {
  for (Button* button : engine_.FindAll<Button>(false)) {
    if (!button->CatchesTaps()) continue;
    Label* text = button->Owner().GetComponentInChildren<Label>();
    // The comparison is exact. The first button that matches decides the result, and later ones
    // with the same text are not tried.
    if (!text || text->ShownText() != label) continue;
    if (!button->ActsOnTap())
      return "the button labelled " + Quoted(label) + " is not interactable";
    return Deliver(button->Owner(), "the button labelled " + Quoted(label));
  }
  return "no button labelled " + Quoted(label);
}

std::string HeadlessDriver::Expect(std::string_view args) {
  // The path ends at the first blank unless it is quoted, while the expected text takes the rest
  // of the line. With no text given, the label must show nothing.
  std::string path = TakeArgument(args, false);
  std::string expected = TakeArgument(args, true);
  std::string error;
  SceneObject* object = FindActive(path, error);
  if (!object) return error;
  Label* label = object->GetComponentInChildren<Label>();
  if (!label) return Quoted(path) + " has no label";
  if (label->ShownText() != expected) {
    return Quoted(path) + " shows " + Quoted(label->ShownText()) + ", not " + Quoted(expected);
  }
  return "";
}

std::string HeadlessDriver::UntilIdle(std::string_view args) {
  double bound = 60;
  if (!Trim(args).empty() &&
      (!ParseNumber(args, bound) || !std::isfinite(bound) || bound < 0 || bound > kLongestWait)) {
    return "until-idle takes a number of seconds from 0 to " + std::to_string(kLongestWait);
  }
  double waited = 0;
  // Tested before the bound, so an idle engine runs no frame, and work that ends in the last
  // allowed frame still counts as success.
  while (!engine_.HasQuit() && engine_.PendingWork() > 0) {
    // The tolerance keeps rounding from adding a frame: 60 steps of 1/60 s may add up to slightly
    // less than a bound of 1. A bound of 0 fails at once when work is pending.
    if (waited + FrameClock::kEpsilon >= bound) {
      return "still busy after " + std::string(args.empty() ? "60" : Trim(args)) + " s (" +
             std::to_string(engine_.PendingWork()) + " pending)";
    }
    double step = FrameSeconds();
    engine_.Frame(step);
    waited += step;
  }
  return "";
}

}  // namespace engine

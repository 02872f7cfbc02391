/*
 * Walks the arguments once, left to right, and fills a CommandLine that main then reads. Flags
 * that stand for settings are not applied here but collected as name and value pairs, which main
 * hands to the settings. Rules that tie two flags together are tested after the loop, so the flags
 * may come in either order.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/Settings.h"

namespace app {
namespace {

// The whole text must parse: "1.5s" stops at the s and is refused. from_chars also reads "inf" and
// "nan", which the finite test turns away.
bool IsSeconds(std::string_view s, double& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && ec == std::errc() && end == s.data() + s.size() && std::isfinite(out) &&
         out >= 0;
}

// The number is only tested, since Parse passes the text on. "-5" passes, "12.5" leaves ".5"
// unread and fails, and so does a value beyond the range of long long.
bool IsWholeNumber(std::string_view s) {
  long long v;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

CommandLine CommandLine::Parse(int argc, const char* const* argv) {
  CommandLine line;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::optional<std::string> inlineValue;
    // Only the first '=' splits, so "--set=volume=3" becomes the flag "--set" with the value
    // "volume=3".
    if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      inlineValue = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
    }
    // Without an inline value this takes the next argument and moves the loop past it, whatever it
    // looks like: "--script --headless" reads "--headless" as the file name.
    auto value = [&]() -> std::string {
      if (inlineValue) return *inlineValue;
      if (i + 1 >= argc) throw Error("the flag " + arg + " needs a value");
      return argv[++i];
    };
    auto noValue = [&] {
      if (inlineValue) throw Error("the flag " + arg + " takes no value");
    };
    if (arg == "--help" || arg == "-h") {
      noValue();
      line.help = true;
    } else if (arg == "--headless") {
      noValue();
      line.headless = true;
    } else if (arg == "--script") {
      line.script = value();
    } else if (arg == "--screenshot") {
      line.screenshot = value();
    } else if (arg == "--after") {
      std::string seconds = value();
      if (!IsSeconds(seconds, line.after)) {
        throw Error("--after needs a number of seconds, not \"" + seconds + "\"");
      }
      // Tells an explicit "--after 0" from the default 0 in the check after the loop.
      line.afterGiven = true;
    } else if (arg == "--data-dir") {
      line.settings.emplace_back("data_dir", value());
    } else if (arg == "--resources") {
      line.settings.emplace_back("resources", value());
    } else if (arg == "--seed") {
      std::string seed = value();
      if (!IsWholeNumber(seed)) throw Error("--seed needs a whole number, not \"" + seed + "\"");
      line.settings.emplace_back("seed", seed);
    } else if (arg == "--set") {
      std::string pair = value();
      size_t eq = pair.find('=');
      // A name is required but a value is not: "a=" is accepted, and "a=b=c" sets "a" to "b=c".
      if (eq == std::string::npos || eq == 0)
        throw Error("--set needs NAME=VALUE, not \"" + pair + "\"");
      line.settings.emplace_back(pair.substr(0, eq), pair.substr(eq + 1));
    } else {
      throw Error("unknown flag \"" + arg + "\"");
    }
  }
  if (line.afterGiven && !line.screenshot) throw Error("--after goes with --screenshot");
  if (line.screenshot && line.headless)
    throw Error("--screenshot draws the window, not --headless");
  return line;
}

// The settings must be defined beforehand, as the prefix and the list come from them. The values
// shown are the defaults, not the ones in force.
std::string CommandLine::Usage(const engine::Settings& settings) {
  std::string text =
      "Usage: vantora [flags]\n"
      "\n"
      "Flags:\n"
      "  --headless          run without a window, driven by text commands\n"
      "  --script FILE       read the headless commands from FILE (default: standard input)\n"
      "  --screenshot FILE   draw the window's frame into FILE (PNG) and end; needs no display\n"
      "  --after SECONDS     with --screenshot: the frame after SECONDS of play (default 0)\n"
      "  --data-dir DIR      where preferences, saves, settings.json and the log live\n"
      "  --resources DIR     the folder of the game's assets\n"
      "  --seed N            seed of the random generator, for a reproducible run\n"
      "  --set NAME=VALUE    any setting below\n"
      "  --help              this text\n"
      "\n"
      "Settings (flag, then environment variable " +
      settings.EnvironmentPrefix() +
      "<NAME>, then settings.json in the data\n"
      "directory, then the default):\n";
  for (const auto& d : settings.Definitions()) {
    text += "  " + d.name + " = \"" + d.defaultValue + "\"\n      " + d.help;
    if (d.range) text += " (" + engine::Settings::RangeText(d) + ")";
    text += "\n";
  }
  return text;
}

}  // namespace app

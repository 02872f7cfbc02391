// CommandLine reads the program's flags: --headless, --script FILE, --screenshot FILE,
// --after SECONDS, --data-dir DIR, --resources DIR, --seed N, --set NAME=VALUE (any setting) and
// --help, also written --flag=value.
// The flags that name a setting become the top level of the settings chain. A bad flag throws
// CommandLine::Error with a message for the user. Plain value type; main thread.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Settings;
}

namespace app {

class CommandLine {
 public:
  class Error : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  static CommandLine Parse(int argc, const char* const* argv);
  // The --help text: the flags, then every defined setting with its default.
  static std::string Usage(const engine::Settings& settings);

  bool help = false;
  bool headless = false;
  std::optional<std::string> script;
  std::optional<std::string> screenshot;
  double after = 0;
  bool afterGiven = false;
  // Setting name and value, in command-line order.
  std::vector<std::pair<std::string, std::string>> settings;
};

}  // namespace app

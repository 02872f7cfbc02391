// A seeded random player drives the game program headless over its driver's standard input: each
// step it reads the dump and taps any interactable button, presses back or waits up to ten
// seconds, leaning towards the choices and popups so that lives are played to their end; now and
// then it quits and starts the program again on the same data directory, or kills it. After every
// step the invariants a player relies on are checked. A failure names the seed and writes the
// script of the failing run (shrunk while it still fails) beside the test's output.
// VANTORA_RANDOM_SEEDS ("1-50") and VANTORA_RANDOM_STEPS (10000) set a longer run (scripts/soak).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace e2etest {
namespace {

namespace fs = std::filesystem;

// A sanitizer's report in the program's error output.
bool HasSanitizerReport(const std::string& errors) {
  for (const char* mark : {"runtime error:", "ERROR: AddressSanitizer", "ERROR: LeakSanitizer",
                           "ERROR: UndefinedBehaviorSanitizer"}) {
    if (errors.find(mark) != std::string::npos) return true;
  }
  return false;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The program on a data directory, answering driver commands line by line.
class GameProcess {
 public:
  GameProcess(const fs::path& dataDir, const fs::path& errors, unsigned seed) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    const std::string seedText = std::to_string(seed), dir = dataDir.string();
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
      dup2(err, 2);
      for (int fd : {in[0], in[1], out[0], out[1], err}) close(fd);
      execl(VANTORA_PROGRAM, VANTORA_PROGRAM, "--headless", "--data-dir", dir.c_str(), "--seed",
            seedText.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    in_ = in[1];
    out_ = out[0];
  }
  ~GameProcess() { Kill(); }

  // The answer's text and its last line ("ok" or "error: ..."); none when the program ended or
  // did not answer within `seconds`.
  std::optional<std::pair<std::string, std::string>> Command(const std::string& line,
                                                             int seconds = 120) {
    const std::string sent = line + "\n";
    if (write(in_, sent.data(), sent.size()) != static_cast<ssize_t>(sent.size())) {
      return std::nullopt;
    }
    std::string body;
    for (;;) {
      size_t end = buffer_.find('\n');
      if (end == std::string::npos) {
        pollfd p{out_, POLLIN, 0};
        if (poll(&p, 1, seconds * 1000) <= 0) return std::nullopt;
        char chunk[65536];
        ssize_t n = read(out_, chunk, sizeof chunk);
        if (n <= 0) return std::nullopt;
        buffer_.append(chunk, static_cast<size_t>(n));
        continue;
      }
      std::string got = buffer_.substr(0, end);
      buffer_.erase(0, end + 1);
      if (got == "ok" || got.rfind("error: ", 0) == 0) return std::make_pair(body, got);
      body += got + "\n";
    }
  }

  // Closes the input, as the end of a script does, and gives the exit status.
  int Quit() {
    close(in_);
    in_ = -1;
    return Wait();
  }
  void Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    Wait();
  }

 private:
  int Wait() {
    int status = 0;
    if (pid_ > 0) waitpid(pid_, &status, 0);
    pid_ = -1;
    for (int* fd : {&in_, &out_}) {
      if (*fd >= 0) close(*fd);
      *fd = -1;
    }
    return status;
  }

  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
  std::string buffer_;
};

// One line of the dump: the object's path, whether it is an interactable button, its text.
struct Shown {
  std::string path;
  bool button = false;
  std::string text;
};

std::vector<Shown> ParseDump(const std::string& dump) {
  std::vector<Shown> shown;
  std::vector<std::string> names;
  std::istringstream lines(dump);
  for (std::string line; std::getline(lines, line);) {
    size_t depth = line.find_first_not_of(' ') / 2;
    std::string rest = line.substr(depth * 2);
    Shown s;
    if (size_t quote = rest.find(" \""); quote != std::string::npos) {
      s.text = rest.substr(quote + 2, rest.size() - quote - 3);
      rest.erase(quote);
    }
    if (rest.size() > 8 && rest.compare(rest.size() - 8, 8, " #button") == 0) {
      s.button = true;
      rest.erase(rest.size() - 8);
    }
    names.resize(depth);
    names.push_back(rest);
    for (const std::string& name : names) s.path += (s.path.empty() ? "" : "/") + name;
    shown.push_back(std::move(s));
  }
  return shown;
}

const Shown* Find(const std::vector<Shown>& shown, const std::string& path) {
  for (const Shown& s : shown) {
    if (s.path == path) return &s;
  }
  return nullptr;
}

bool AnyUnder(const std::vector<Shown>& shown, const std::string& prefix) {
  for (const Shown& s : shown) {
    if (s.path.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

// What went wrong in one step; empty when all holds.
std::string CheckScreen(const std::vector<Shown>& shown, double quietSeconds) {
  if (const Shown* gems = Find(shown, "TopBar/Counters/Gems/Value");
      gems && !gems->text.empty() && gems->text[0] == '-') {
    return "the gems are below 0: " + gems->text;
  }
  // Past every transition: the blocker stands only under a tutorial bubble or an ad.
  if (quietSeconds < 15) return "";
  const bool tutorial = AnyUnder(shown, "Popups/Tutorial");
  const bool ad = AnyUnder(shown, "SdkHost/");
  if (Find(shown, "InputBlocker/Blocker") && !tutorial && !ad) {
    return "the input blocker is on with nothing animating and no tutorial bubble";
  }
  // A life on screen offers a choice, unless a popup (the end of the life among them) is over it.
  if (Find(shown, "Town/GamePlay/MainContainer") && !AnyUnder(shown, "Popups/") &&
      !AnyUnder(shown, "Town/GamePlay/Popups/") && !ad) {
    bool choice = false;
    for (int i = 0; i < 4; ++i) {
      const Shown* c = Find(shown, "Town/GamePlay/MainContainer/Choice" + std::to_string(i));
      choice = choice || (c && c->button);
    }
    if (!choice) return "a life shows neither a choice nor a popup";
  }
  return "";
}

struct Failure {
  std::string what;
  bool crashed = false;
};

class RandomPlayer {
 public:
  RandomPlayer(unsigned seed, int steps, fs::path dir) : seed_(seed), steps_(steps), dir_(dir) {}

  // Plays every step; gives the first failure, if any.
  std::optional<Failure> Play() {
    std::mt19937 random(seed_);
    auto chance = [&](double p) { return std::uniform_real_distribution<>(0, 1)(random) < p; };
    StartRun();
    for (int step = 0; step < steps_; ++step) {
      auto dump = process_->Command("dump");
      if (!dump) {
        if (auto failure = Ended("dump")) return failure;
        continue;
      }
      const std::vector<Shown> shown = ParseDump(dump->first);
      if (std::string broken = CheckScreen(shown, quiet_); !broken.empty()) {
        return Failure{"step " + std::to_string(step) + ": " + broken};
      }
      std::string command;
      if (chance(0.01)) {
        const int status = process_->Quit();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
          return Failure{"the program did not end well on quit", true};
        }
        if (auto report = Report()) return report;
        StartRun();
        continue;
      }
      if (chance(0.005)) {
        process_->Kill();
        StartRun();
        continue;
      }
      // Each kind of button has a share of the taps, split among its buttons: the popup on top
      // and the choices lead on through a life, the town's frames into one; leaving the game
      // from its quit dialog is rare, so that lives get played.
      enum Kind { kPopup, kChoice, kFrame, kQuit, kOther, kKinds };
      constexpr double kShare[kKinds] = {12, 8, 2, 0.2, 3};
      std::vector<const Shown*> buttons;
      std::vector<Kind> kinds;
      int perKind[kKinds] = {};
      for (const Shown& s : shown) {
        if (!s.button) continue;
        Kind kind = kOther;
        if (s.path.find("WarningQuitGame/Panel/Yes") != std::string::npos) {
          kind = kQuit;
        } else if (s.path.find("Popup") != std::string::npos) {
          kind = kPopup;
        } else if (s.path.find("/Choice") != std::string::npos) {
          kind = kChoice;
        } else if (s.path.find("/Content/Frame") != std::string::npos) {
          kind = kFrame;
        }
        buttons.push_back(&s);
        kinds.push_back(kind);
        ++perKind[kind];
      }
      std::vector<double> weights;
      for (Kind kind : kinds) weights.push_back(kShare[kind] / perKind[kind]);
      const double r = std::uniform_real_distribution<>(0, 1)(random);
      if (r < 0.1) {
        command = "back";
      } else if (r < 0.35 || buttons.empty()) {
        std::ostringstream wait;
        wait.precision(2);
        // Half the waits are short: faults hide in the moments between two animations.
        wait << std::fixed << std::uniform_real_distribution<>(0, chance(0.5) ? 1 : 10)(random);
        command = "advance " + wait.str();
      } else {
        std::discrete_distribution<size_t> pick(weights.begin(), weights.end());
        command = "tap " + buttons[pick(random)]->path;
      }
      script_.push_back(command);
      if (!process_->Command(command)) {
        if (auto failure = Ended(command)) return failure;
        continue;
      }
      quiet_ = command.rfind("advance ", 0) == 0 ? quiet_ + std::stod(command.substr(8)) : 0;
    }
    const int status = process_->Quit();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      return Failure{"the program did not end well on quit", true};
    }
    return Report();
  }

  // The run's data directory as it was when the failing run started, and its commands.
  const fs::path& StartState() const { return start_; }
  unsigned RunSeed() const { return runSeed_; }
  const std::vector<std::string>& Script() const { return script_; }

 private:
  void StartRun() {
    process_.reset();
    start_ = dir_ / ("start-" + std::to_string(runs_));
    fs::remove_all(start_);
    fs::create_directories(data());
    fs::create_directories(start_);
    fs::copy(data(), start_, fs::copy_options::recursive);
    script_.clear();
    quiet_ = 0;
    runSeed_ = seed_ * 1000 + static_cast<unsigned>(runs_++);
    process_ = std::make_unique<GameProcess>(data(), dir_ / "stderr.txt", runSeed_);
    script_.push_back("until-idle");
    process_->Command("until-idle");
  }
  // The program stopped answering: it may have quit on the player's word (the quit dialog).
  std::optional<Failure> Ended(const std::string& command) {
    const int status = process_->Quit();
    if (auto report = Report()) return report;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
      StartRun();
      return std::nullopt;
    }
    return Failure{"the program ended or hung on \"" + command + "\"", true};
  }
  std::optional<Failure> Report() {
    const std::string errors = ReadAll(dir_ / "stderr.txt");
    if (HasSanitizerReport(errors)) return Failure{"a sanitizer report: " + errors, true};
    return std::nullopt;
  }
  fs::path data() const { return dir_ / "data"; }

  unsigned seed_;
  int steps_;
  fs::path dir_, start_;
  int runs_ = 0;
  unsigned runSeed_ = 0;
  // Seconds waited since the last tap or back press.
  double quiet_ = 0;
  std::unique_ptr<GameProcess> process_;
  std::vector<std::string> script_;
};

// Whether `script` on a copy of `start` still crashes the program.
bool StillCrashes(const fs::path& start, const std::vector<std::string>& script,
                  const fs::path& work, unsigned seed) {
  fs::remove_all(work);
  fs::create_directories(work / "data");
  fs::copy(start, work / "data", fs::copy_options::recursive);
  GameProcess process(work / "data", work / "stderr.txt", seed);
  for (const std::string& line : script) {
    if (!process.Command(line, 60)) return true;
  }
  const int status = process.Quit();
  return !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
         HasSanitizerReport(ReadAll(work / "stderr.txt"));
}

// Drops chunks of lines that the crash does not need, halving the chunk until single lines.
std::vector<std::string> Shrink(const fs::path& start, std::vector<std::string> script,
                                const fs::path& work, unsigned seed) {
  int trials = 0;
  for (size_t chunk = script.size() / 2; chunk > 0 && trials < 60; chunk /= 2) {
    for (size_t at = 1; at < script.size() && trials < 60;) {
      std::vector<std::string> fewer = script;
      fewer.erase(fewer.begin() + static_cast<long>(at),
                  fewer.begin() + static_cast<long>(std::min(at + chunk, fewer.size())));
      ++trials;
      if (StillCrashes(start, fewer, work, seed)) {
        script = std::move(fewer);
      } else {
        at += chunk;
      }
    }
  }
  return script;
}

std::pair<unsigned, unsigned> SeedRange() {
  const char* text = std::getenv("VANTORA_RANDOM_SEEDS");
  if (!text || !*text) return {1, 3};
  std::string range = text;
  size_t dash = range.find('-');
  const unsigned first = static_cast<unsigned>(std::stoul(range.substr(0, dash)));
  return {first, dash == std::string::npos
                     ? first
                     : static_cast<unsigned>(std::stoul(range.substr(dash + 1)))};
}

int Steps() {
  const char* text = std::getenv("VANTORA_RANDOM_STEPS");
  return text && *text ? std::stoi(text) : 250;
}

TEST(RandomPlayTest, SeededRandomPlayKeepsEveryInvariant) {
  const auto [first, last] = SeedRange();
  for (unsigned seed = first; seed <= last; ++seed) {
    testsupport::TempDir folder("vantora-random", testsupport::TempDir::Scope::kTest);
    RandomPlayer player(seed, Steps(), folder.Path());
    std::optional<Failure> failure = player.Play();
    if (!failure) continue;
    std::cerr << "seed " << seed << ": " << failure->what << "; shrinking\n";
    std::vector<std::string> script = player.Script();
    if (failure->crashed) {
      script =
          Shrink(player.StartState(), script, fs::path(folder.Path()) / "shrink", player.RunSeed());
    }
    const fs::path kept = fs::path(VANTORA_TEST_OUTPUT) / ("random-play-" + std::to_string(seed));
    fs::remove_all(kept);
    fs::create_directories(kept / "data");
    fs::copy(player.StartState(), kept / "data", fs::copy_options::recursive);
    std::ofstream scriptFile(kept / "script.txt");
    std::string text;
    for (const std::string& line : script) text += line + "\n";
    scriptFile << text;
    ADD_FAILURE() << "seed " << seed << ": " << failure->what << "\nreplay: vantora --headless "
                  << "--seed " << player.RunSeed() << " --data-dir " << (kept / "data").string()
                  << " --script " << (kept / "script.txt").string() << "\n"
                  << text;
  }
}

}  // namespace
}  // namespace e2etest

// A seeded random player drives the game program headless over its driver's standard input: each
// step it reads the dump and taps any interactable button, presses back or waits up to ten
// seconds, leaning towards the choices and popups so that lives are played to their end; now and
// then it quits and starts the program again on the same data directory, or kills it. After every
// step the invariants a player relies on are checked, on the screen and in the save files (read
// as another program would, with the foundation's protected-text reader); after every restart the
// game must show what the files held. A second player plays against the stand-in backend failing
// at random and checks that the device keeps its one account. A failure names the seed and writes
// the script of the failing run (shrunk while it still fails) beside the test's output.
// VANTORA_RANDOM_SEEDS ("1-50") and VANTORA_RANDOM_STEPS (10000) set a longer run (scripts/soak).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <boost/json.hpp>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "foundation/SerializationHelper.h"
#include "tests/e2e/ChildProgram.h"
#include "tests/support/TempDir.h"

namespace e2etest {
namespace {

namespace fs = std::filesystem;
namespace bj = boost::json;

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
  GameProcess(const fs::path& dataDir, const fs::path& errors, unsigned seed,
              const std::vector<std::string>& flags) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    std::vector<std::string> argv{VANTORA_PROGRAM,  "--headless", "--data-dir",
                                  dataDir.string(), "--seed",     std::to_string(seed)};
    argv.insert(argv.end(), flags.begin(), flags.end());
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
      dup2(err, 2);
      for (int fd : {in[0], in[1], out[0], out[1], err}) close(fd);
      execv(args[0], args.data());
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

// The game as its files hold it, so far as the invariants look: each house's life and turns, the
// completed-task table, the wallet (gems and free boosters, by preference key) and the store's
// purchases still waiting for their delivery. Missing files read as none; a file that does not
// read throws.
struct SavedState {
  struct Life {
    int story = 0, retries = 0, total = 0, remaining = 0;
    bool operator==(const Life&) const = default;
  };
  std::vector<Life> houses;
  std::vector<std::vector<int>> tasks;
  std::map<std::string, std::int64_t> wallet;
  std::size_t waitingDeliveries = 0;

  int Stars() const {
    int stars = 0;
    for (const auto& row : tasks) {
      for (int done : row) stars += done;
    }
    return stars;
  }
  bool Empty() const { return houses.empty() && tasks.empty() && wallet.empty(); }

  static SavedState Read(const fs::path& dir) {
    SavedState state;
    std::vector<std::vector<bool>> doneInHouses;
    if (auto houses = SaveFile(dir / "HousesSaveData.dat")) {
      for (const bj::value& house : houses->at("Houses").as_array()) {
        const bj::value& life = house.at("localStoryData");
        state.houses.push_back({Int(house.at("storyID")), Int(house.at("retryCounter")),
                                Int(life.at("totalTurn")), Int(life.at("remainingTurn"))});
        doneInHouses.emplace_back();
        for (const bj::value& done : house.at("arrIsTaskCompletedNew").as_array()) {
          doneInHouses.back().push_back(done.as_bool());
        }
      }
    }
    if (auto progress = SaveFile(dir / "GameProgressSaveData.dat")) {
      for (const bj::value& row : progress->at("CompletedTaskAmount").as_array()) {
        state.tasks.emplace_back();
        for (const bj::value& done : row.as_array()) state.tasks.back().push_back(Int(done));
      }
    }
    // A kill between the houses save and the table's leaves a task done without its star, which
    // the next start restores: that star belongs to what was saved.
    for (size_t k = 0; k < std::min(doneInHouses.size(), state.tasks.size()); ++k) {
      for (size_t task = 0; task < std::min(doneInHouses[k].size(), state.tasks[k].size());
           ++task) {
        if (doneInHouses[k][task] && state.tasks[k][task] == 0) state.tasks[k][task] = 1;
      }
    }
    if (fs::exists(dir / "preferences.json")) {
      const bj::value prefs = bj::parse(ReadAll(dir / "preferences.json"));
      for (const auto& [key, entry] : prefs.at("entries").as_object()) {
        // The guarded entries keep key and value as protected JSON texts.
        std::string name(key);
        if (auto plain = Unprotect(name); plain && plain->is_string()) {
          name = plain->as_string();
        }
        if (name != "Diamonds" && !name.starts_with("FreeBoosterAmountOf")) continue;
        const bj::object& value = entry.as_object();
        if (value.contains("int")) {
          state.wallet[name] = value.at("int").to_number<std::int64_t>();
        } else if (auto number = Unprotect(std::string(value.at("text").as_string()));
                   number && number->is_number()) {
          state.wallet[name] = number->to_number<std::int64_t>();
        }
      }
    }
    if (fs::exists(dir / "store-account.json")) {
      const bj::value account = bj::parse(ReadAll(dir / "store-account.json"));
      state.waitingDeliveries = account.at("waiting").as_array().size();
    }
    return state;
  }

 private:
  static int Int(const bj::value& v) { return v.to_number<int>(); }
  static std::optional<bj::value> SaveFile(const fs::path& path) {
    if (!fs::exists(path)) return std::nullopt;
    return bj::parse(Tarvo::TarvoLibs::Utils::detail::JsonText(ReadAll(path), true));
  }
  static std::optional<bj::value> Unprotect(const std::string& text) {
    try {
      return bj::parse(Tarvo::TarvoLibs::Utils::detail::JsonText(text, true));
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }
};

// Where two saved states differ in their houses or tasks; empty when they do not.
std::string Difference(const SavedState& a, const SavedState& b) {
  auto life = [](const SavedState::Life& l) {
    return "story " + std::to_string(l.story) + " retry " + std::to_string(l.retries) + " turns " +
           std::to_string(l.remaining) + "/" + std::to_string(l.total);
  };
  auto row = [](const std::vector<int>& r) {
    std::string text;
    for (int done : r) text += std::to_string(done);
    return text;
  };
  for (size_t i = 0; i < std::max(a.houses.size(), b.houses.size()); ++i) {
    if (i >= a.houses.size() || i >= b.houses.size()) return "a house more or less";
    if (!(a.houses[i] == b.houses[i])) {
      return "house " + std::to_string(i) + ": " + life(a.houses[i]) + " -> " + life(b.houses[i]);
    }
  }
  for (size_t i = 0; i < std::max(a.tasks.size(), b.tasks.size()); ++i) {
    if (i >= a.tasks.size() || i >= b.tasks.size()) return "a task row more or less";
    if (a.tasks[i] != b.tasks[i]) {
      return "tasks of house " + std::to_string(i) + ": " + row(a.tasks[i]) + " -> " +
             row(b.tasks[i]);
    }
  }
  return "";
}

// How the wallet after a start differs from the one saved before it: it is the same, or, when the
// store had purchases waiting, which the start delivers, it only grew.
std::string WalletLoss(const SavedState& saved, const SavedState& started) {
  std::set<std::string> keys;
  for (const auto& [key, value] : saved.wallet) keys.insert(key);
  for (const auto& [key, value] : started.wallet) keys.insert(key);
  for (const std::string& key : keys) {
    const auto was = saved.wallet.find(key), is = started.wallet.find(key);
    if (was != saved.wallet.end() && is != started.wallet.end() && was->second == is->second)
      continue;
    const bool grew = is != started.wallet.end() &&
                      (was == saved.wallet.end() ? is->second >= 0 : is->second > was->second);
    if (saved.waitingDeliveries > 0 && grew) continue;
    return key + " " + (was == saved.wallet.end() ? "none" : std::to_string(was->second)) + " -> " +
           (is == started.wallet.end() ? "none" : std::to_string(is->second));
  }
  return "";
}

// What the saved state breaks, compared with the one before it in the same session of play.
std::string CheckSaved(const SavedState& before, const SavedState& now) {
  for (const auto& [key, value] : now.wallet) {
    if (value < 0) return key + " is below 0: " + std::to_string(value);
  }
  for (size_t i = 0; i < now.houses.size() && i < before.houses.size(); ++i) {
    const SavedState::Life &was = before.houses[i], &is = now.houses[i];
    if (was.story != is.story || was.retries != is.retries) continue;
    // Within a life turns are only used up; the extra-turn booster adds to both counters.
    if (is.total < was.total || is.total - is.remaining < was.total - was.remaining) {
      return "house " + std::to_string(i) +
             " got turns back within a life: " + std::to_string(was.remaining) + "/" +
             std::to_string(was.total) + " -> " + std::to_string(is.remaining) + "/" +
             std::to_string(is.total);
    }
  }
  return "";
}

// The number a counter of the dump shows, if it is on screen and shows one.
std::optional<std::int64_t> Counter(const std::vector<Shown>& shown, const std::string& path) {
  const Shown* counter = Find(shown, path);
  if (!counter || counter->text.empty()) return std::nullopt;
  std::int64_t value = 0;
  const char* end = counter->text.data() + counter->text.size();
  auto [at, error] = std::from_chars(counter->text.data(), end, value);
  if (error != std::errc() || at != end) return std::nullopt;
  return value;
}

constexpr const char* kStars = "TopBar/Counters/StarCount/Value";
constexpr const char* kGems = "TopBar/Counters/Gems/Value";

// What went wrong in one step; empty when all holds.
std::string CheckScreen(const std::vector<Shown>& shown, double quietSeconds) {
  if (const Shown* gems = Find(shown, kGems); gems && !gems->text.empty() && gems->text[0] == '-') {
    return "the gems are below 0: " + gems->text;
  }
  for (const Shown& s : shown) {
    if (s.path.ends_with("/Free/Count") && !s.text.empty() && s.text[0] == '-') {
      return "a free booster count is below 0: " + s.path + " " + s.text;
    }
  }
  // Past every transition: the blocker stands only under a tutorial bubble or an ad.
  if (quietSeconds < 15) return "";
  const bool tutorial = AnyUnder(shown, "Popups/Tutorial");
  const bool ad = AnyUnder(shown, "SdkHost/");
  if (Find(shown, "InputBlocker/Blocker") && !tutorial && !ad) {
    return "the input blocker is on with nothing animating and no tutorial bubble";
  }
  // A life on screen offers a choice, unless a popup (the end of the life among them), the free
  // gems offer, the shop or the consent form is over it.
  bool covered = ad;
  for (const char* overlay :
       {"Popups/", "Town/GamePlay/Popups/", "AdPopup/", "ShopManager/", "Consent/"}) {
    covered = covered || AnyUnder(shown, overlay);
  }
  if (Find(shown, "Town/GamePlay/MainContainer") && !covered) {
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

// How a session of random play runs: extra program flags (the backend's hosts) and how often
// the program is quit and started again.
struct PlayOptions {
  std::vector<std::string> flags = {};
  double restartChance = 0.01;
  // The test output folder of a failing seed: NAME-SEED.
  std::string name = "random-play";
  // What else a replay needs running, for the failure's message.
  std::string replayNeeds = {};
};

class RandomPlayer {
 public:
  RandomPlayer(unsigned seed, int steps, fs::path dir, PlayOptions options = {})
      : seed_(seed), steps_(steps), dir_(dir), options_(std::move(options)) {}

  // Plays every step; gives the first failure, if any.
  std::optional<Failure> Play() {
    std::mt19937 random(seed_);
    auto chance = [&](double p) { return std::uniform_real_distribution<>(0, 1)(random) < p; };
    if (auto failure = StartRun()) return failure;
    for (int step = 0; step < steps_; ++step) {
      auto dump = process_->Command("dump");
      if (!dump) {
        if (auto failure = Ended("dump")) return failure;
        continue;
      }
      const std::vector<Shown> shown = ParseDump(dump->first);
      std::string broken = CheckScreen(shown, quiet_);
      if (broken.empty()) broken = CheckSavedStep(shown);
      if (!broken.empty()) return Failure{"step " + std::to_string(step) + ": " + broken};
      std::string command;
      if (chance(options_.restartChance)) {
        const int status = process_->Quit();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
          return Failure{"the program did not end well on quit", true};
        }
        if (auto report = Report()) return report;
        if (auto failure = StartRun()) return failure;
        continue;
      }
      if (chance(options_.restartChance / 2)) {
        process_->Kill();
        if (auto failure = StartRun()) return failure;
        continue;
      }
      // Each kind of button has a share of the taps, split among its buttons: the popup on top
      // and the choices lead on through a life, the town's frames into one; leaving the game
      // from its quit dialog is rare, so that lives get played to their end.
      enum Kind { kPopup, kChoice, kFrame, kQuit, kOther, kKinds };
      constexpr double kShare[kKinds] = {12, 30, 3, 0.2, 3};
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
        } else if (s.path.find("/Content/Frame") != std::string::npos ||
                   s.path.ends_with("/ContinueLife")) {
          kind = kFrame;
        }
        buttons.push_back(&s);
        kinds.push_back(kind);
        ++perKind[kind];
      }
      std::vector<double> weights;
      for (Kind kind : kinds) weights.push_back(kShare[kind] / perKind[kind]);
      // In a life the back key, which leaves it, comes less often.
      const double back = perKind[kChoice] > 0 ? 0.03 : 0.1;
      const double r = std::uniform_real_distribution<>(0, 1)(random);
      if (r < back) {
        command = "back";
      } else if (r < back + 0.25 || buttons.empty()) {
        std::ostringstream wait;
        wait.precision(2);
        // Half the waits are short: faults hide in the moments between two animations.
        wait << std::fixed << std::uniform_real_distribution<>(0, chance(0.5) ? 1 : 10)(random);
        command = "advance " + wait.str();
      } else {
        // A tap that lands on another object does nothing: as a player would, tap that object
        // when it is a button, else let what covers the screen (an ad, the blocker) go on.
        bool ended = false;
        std::discrete_distribution<size_t> pick(weights.begin(), weights.end());
        command = "tap " + buttons[pick(random)]->path;
        for (int tries = 0; tries < 3 && !ended; ++tries) {
          script_.push_back(command);
          auto answer = process_->Command(command);
          ended = !answer;
          constexpr std::string_view kCovered = "error: the tap on";
          if (ended || !answer->second.starts_with(kCovered)) break;
          const std::string& why = answer->second;
          const size_t open = why.rfind('"', why.size() - 2);
          const std::string hit = why.back() == '"' && open != std::string::npos
                                      ? why.substr(open + 1, why.size() - open - 2)
                                      : std::string();
          // The covering popup's own buttons, or the object itself when it is one.
          const std::string popup = hit.substr(0, hit.find('/', hit.find('/') + 1) + 1);
          std::vector<const Shown*> above;
          for (const Shown* b : buttons) {
            const bool quits = b->path.find("WarningQuitGame/Panel/Yes") != std::string::npos;
            if (!quits && (b->path == hit || (popup.ends_with('/') && b->path.starts_with(popup))))
              above.push_back(b);
          }
          command =
              above.empty()
                  ? "advance 0.50"
                  : "tap " +
                        above[std::uniform_int_distribution<size_t>(0, above.size() - 1)(random)]
                            ->path;
        }
        if (ended) {
          if (auto failure = Ended(command)) return failure;
          continue;
        }
        command.clear();
      }
      if (!command.empty()) {
        script_.push_back(command);
        if (!process_->Command(command)) {
          if (auto failure = Ended(command)) return failure;
          continue;
        }
      }
      quiet_ = command.rfind("advance ", 0) == 0 ? quiet_ + std::stod(command.substr(8)) : 0;
    }
    const int status = process_->Quit();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      return Failure{"the program did not end well on quit", true};
    }
    if (auto report = Report()) return report;
    return CheckAccount();
  }

  // The backend account's id that the session kept, if it got one.
  const std::string& Account() const { return account_; }

  // The run's data directory as it was when the failing run started, and its commands.
  const fs::path& StartState() const { return start_; }
  unsigned RunSeed() const { return runSeed_; }
  const std::vector<std::string>& Script() const { return script_; }

 private:
  // Starts the program on the data the last one left, which it must load as it was saved.
  std::optional<Failure> StartRun() {
    process_.reset();
    if (auto failure = CheckAccount()) return failure;
    start_ = dir_ / ("start-" + std::to_string(runs_));
    fs::remove_all(start_);
    fs::create_directories(data());
    fs::create_directories(start_);
    fs::copy(data(), start_, fs::copy_options::recursive);
    script_.clear();
    quiet_ = 0;
    runSeed_ = seed_ * 1000 + static_cast<unsigned>(runs_++);
    std::optional<SavedState> left = ReadSaved();
    if (!left) return Failure{"the files left by the last run do not read: " + readError_};
    process_ = std::make_unique<GameProcess>(data(), dir_ / "stderr.txt", runSeed_, options_.flags);
    script_.push_back("until-idle");
    if (!process_->Command("until-idle")) return Ended("until-idle");
    saved_ = *left;
    auto dump = process_->Command("dump");
    if (!dump || left->Empty()) return std::nullopt;
    const std::vector<Shown> shown = ParseDump(dump->first);
    const std::optional<SavedState> loaded = ReadSaved();
    std::string differs;
    if (!loaded) {
      differs = "do not read: " + readError_;
    } else if (std::string difference = Difference(*left, *loaded); !difference.empty()) {
      differs = "differ in " + difference;
    } else if (std::string lost = WalletLoss(*left, *loaded); !lost.empty()) {
      differs = "hold another wallet: " + lost;
    } else if (auto stars = Counter(shown, kStars); stars && *stars != left->Stars()) {
      differs = "show " + std::to_string(*stars) + " stars for " + std::to_string(left->Stars());
    } else if (auto gems = Counter(shown, kGems); gems && left->waitingDeliveries == 0 &&
                                                  left->wallet.contains("Diamonds") &&
                                                  *gems != left->wallet.at("Diamonds")) {
      differs = "show " + std::to_string(*gems) + " gems for " +
                std::to_string(left->wallet.at("Diamonds"));
    }
    if (differs.empty()) return std::nullopt;
    return Failure{"run " + std::to_string(runs_ - 1) +
                   ": the saved game and the game loaded from it " + differs};
  }
  // The program stopped answering: it may have quit on the player's word (the quit dialog).
  std::optional<Failure> Ended(const std::string& command) {
    const int status = process_->Quit();
    if (auto report = Report()) return report;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return StartRun();
    return Failure{"the program ended or hung on \"" + command + "\"", true};
  }
  std::optional<SavedState> ReadSaved() {
    try {
      return SavedState::Read(data());
    } catch (const std::exception& e) {
      readError_ = e.what();
      return std::nullopt;
    }
  }
  // The saved state after a step: it reads, it keeps the rules of play, and once the screen has
  // been quiet a while its table has as many tasks done as the stars counter shows (the save is
  // written on a worker, so a moment late).
  std::string CheckSavedStep(const std::vector<Shown>& shown) {
    // -1: not compared now.
    const std::int64_t stars = quiet_ >= 5 ? Counter(shown, kStars).value_or(-1) : -1;
    std::optional<SavedState> now;
    for (int tries = 0; tries < 40; ++tries) {
      now = ReadSaved();
      if (!now) return "the save files do not read: " + readError_;
      if (stars < 0 || stars == now->Stars()) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (stars >= 0 && stars != now->Stars()) {
      return "the counter shows " + std::to_string(stars) + " stars, the saved table " +
             std::to_string(now->Stars());
    }
    std::string broken = CheckSaved(saved_, *now);
    saved_ = *now;
    return broken;
  }
  // The backend account the device holds stays the one it first got, across every restart.
  std::optional<Failure> CheckAccount() {
    for (const char* file : {"user.dat.damaged", "tokenData.dat.damaged"}) {
      if (fs::exists(data() / file))
        return Failure{std::string("the backend file was damaged: ") + file};
    }
    if (!fs::exists(data() / "user.dat")) {
      if (account_.empty()) return std::nullopt;
      return Failure{"the backend account " + account_ + " was lost"};
    }
    std::string id;
    try {
      const bj::value user = bj::parse(ReadAll(data() / "user.dat"));
      for (const auto& [key, value] : user.as_object()) {
        if ((key == "id" || key == "Id") && value.is_string()) id = value.as_string();
      }
    } catch (const std::exception& e) {
      return Failure{std::string("user.dat does not read: ") + e.what()};
    }
    if (!account_.empty() && id != account_) {
      return Failure{"the backend account changed from " + account_ + " to " + id};
    }
    account_ = id;
    return std::nullopt;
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
  PlayOptions options_;
  // What the files held after the last step, and why they last did not read.
  SavedState saved_;
  std::string readError_;
  std::string account_;
  int runs_ = 0;
  unsigned runSeed_ = 0;
  // Seconds waited since the last tap or back press.
  double quiet_ = 0;
  std::unique_ptr<GameProcess> process_;
  std::vector<std::string> script_;
};

// Whether `script` on a copy of `start` still crashes the program.
bool StillCrashes(const fs::path& start, const std::vector<std::string>& script,
                  const fs::path& work, unsigned seed, const std::vector<std::string>& flags) {
  fs::remove_all(work);
  fs::create_directories(work / "data");
  fs::copy(start, work / "data", fs::copy_options::recursive);
  GameProcess process(work / "data", work / "stderr.txt", seed, flags);
  for (const std::string& line : script) {
    if (!process.Command(line, 60)) return true;
  }
  const int status = process.Quit();
  return !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
         HasSanitizerReport(ReadAll(work / "stderr.txt"));
}

// Drops chunks of lines that the crash does not need, halving the chunk until single lines.
std::vector<std::string> Shrink(const fs::path& start, std::vector<std::string> script,
                                const fs::path& work, unsigned seed,
                                const std::vector<std::string>& flags) {
  int trials = 0;
  for (size_t chunk = script.size() / 2; chunk > 0 && trials < 60; chunk /= 2) {
    for (size_t at = 1; at < script.size() && trials < 60;) {
      std::vector<std::string> fewer = script;
      fewer.erase(fewer.begin() + static_cast<long>(at),
                  fewer.begin() + static_cast<long>(std::min(at + chunk, fewer.size())));
      ++trials;
      if (StillCrashes(start, fewer, work, seed, flags)) {
        script = std::move(fewer);
      } else {
        at += chunk;
      }
    }
  }
  return script;
}

std::pair<unsigned, unsigned> SeedRange(unsigned last) {
  const char* text = std::getenv("VANTORA_RANDOM_SEEDS");
  if (!text || !*text) return {1, last};
  std::string range = text;
  size_t dash = range.find('-');
  const unsigned first = static_cast<unsigned>(std::stoul(range.substr(0, dash)));
  return {first, dash == std::string::npos
                     ? first
                     : static_cast<unsigned>(std::stoul(range.substr(dash + 1)))};
}

int Steps(int steps) {
  const char* text = std::getenv("VANTORA_RANDOM_STEPS");
  return text && *text ? std::stoi(text) : steps;
}

// Plays one seed; on a failure, keeps the data and the (shrunk) script of the failing run in the
// test output and reports how to replay it.
void PlaySeed(unsigned seed, int steps, const PlayOptions& options,
              const std::function<void(const RandomPlayer&)>& after = nullptr) {
  testsupport::TempDir folder("vantora-random", testsupport::TempDir::Scope::kTest);
  RandomPlayer player(seed, steps, folder.Path(), options);
  std::optional<Failure> failure = player.Play();
  if (!failure) {
    if (after) after(player);
    return;
  }
  std::cerr << "seed " << seed << ": " << failure->what << "; shrinking\n";
  std::vector<std::string> script = player.Script();
  if (failure->crashed) {
    script = Shrink(player.StartState(), script, fs::path(folder.Path()) / "shrink",
                    player.RunSeed(), options.flags);
  }
  const fs::path kept = fs::path(VANTORA_TEST_OUTPUT) / (options.name + "-" + std::to_string(seed));
  fs::remove_all(kept);
  fs::create_directories(kept / "data");
  fs::copy(player.StartState(), kept / "data", fs::copy_options::recursive);
  std::ofstream scriptFile(kept / "script.txt");
  std::string text;
  for (const std::string& line : script) text += line + "\n";
  scriptFile << text;
  std::string flags;
  for (const std::string& flag : options.flags) flags += " " + flag;
  // The script goes on standard input, as the player sent it: a script file would stop at the
  // first command answered with an error.
  ADD_FAILURE() << "seed " << seed << ": " << failure->what << "\nreplay: vantora --headless "
                << "--seed " << player.RunSeed() << " --data-dir " << (kept / "data").string()
                << flags << " < " << (kept / "script.txt").string() << options.replayNeeds << "\n"
                << text;
}

TEST(RandomPlayTest, SeededRandomPlayKeepsEveryInvariant) {
  const auto [first, last] = SeedRange(3);
  for (unsigned seed = first; seed <= last; ++seed) PlaySeed(seed, Steps(250), {});
}

// The stand-in backend cuts connections, answers 5xx and stalls at random: the game plays on,
// and the device keeps the one account it got through every restart.
TEST(RandomPlayTest, AgainstAFailingBackendTheGamePlaysOnAndKeepsItsAccount) {
  const auto [first, last] = SeedRange(2);
  for (unsigned seed = first; seed <= last; ++seed) {
    const std::string seedText = std::to_string(seed);
    Child server({VANTORA_DEVSERVER, "--port", "0", "--chaos", "0.3", "--chaos-seed", seedText,
                  "--chaos-stall-ms", "2000"});
    const auto banner = server.ReadLine(Child::Clock::now() + std::chrono::seconds(20));
    ASSERT_TRUE(banner.has_value());
    const size_t at = banner->find("http://127.0.0.1:");
    ASSERT_NE(at, std::string::npos) << *banner;
    const std::string origin = banner->substr(at, banner->find(' ', at) - at);
    std::string needs = "\n(with the stand-in server on ";
    needs.append(origin).append(": vantora-devserver --chaos 0.3 --chaos-seed ").append(seedText);
    needs.append(
        " --chaos-stall-ms 2000; its faults follow real time, so a replay is only roughly "
        "the run)");
    PlayOptions options{
        .flags = {}, .restartChance = 0.03, .name = "random-play-backend", .replayNeeds = needs};
    for (const char* host : {"user", "activity", "config", "crosspromotion", "level", "tournament",
                             "identity", "tournament_notification"}) {
      options.flags.push_back("--set");
      options.flags.push_back(std::string("backend_") + host + "_host=" + origin);
    }
    PlaySeed(seed, Steps(150), options, [seed](const RandomPlayer& player) {
      EXPECT_FALSE(player.Account().empty()) << "seed " << seed << ": no account was made";
    });
  }
}

}  // namespace
}  // namespace e2etest

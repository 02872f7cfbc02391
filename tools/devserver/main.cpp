// vantora-devserver: the stand-in backend run by hand on 127.0.0.1, until Ctrl-C.
#include <pthread.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "tools/devserver/DevServer.h"

namespace {

// Printed on standard output for --help and on standard error after a bad command line. The
// defaults named here are plain text and must be kept in step with main and ServerOptions.
constexpr const char* kUsage =
    "Usage: vantora-devserver [options]\n"
    "Serves the identity server's token endpoint, the six backend services and the tournament\n"
    "notification stream on 127.0.0.1, in memory.\n"
    "  --port N           port to listen on (default 8080; 0: any free port)\n"
    "  --realm NAME       identity-server realm (default tarvo)\n"
    "  --signing-key KEY  key that signs the tokens (default: built in; also\n"
    "                     VANTORA_DEVSERVER_SIGNING_KEY)\n"
    "  --verbose          print every exchange on standard output (credentials cut short)\n"
    "  --control          serve the control routes under /_devserver/ (faults, tokens,\n"
    "                     streams; see tools/devserver/README.md)\n"
    "  --chaos RATE       fail calls at random, each with chance RATE (0 to 1): a cut\n"
    "                     connection, a 5xx answer or a stall before the answer\n"
    "  --chaos-seed N     seed of those draws (default 0)\n"
    "  --chaos-stall-ms N longest stall (default 3000; at most 600000)\n"
    "  --help             print this text\n";

// "12:04:31.250 " in UTC.
std::string Stamp() {
  // One reading supplies both the seconds and the milliseconds, so the two parts belong to the
  // same instant.
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  // gmtime_r fills the caller's own struct, where gmtime would share one static buffer between
  // threads.
  gmtime_r(&seconds, &utc);
  // The text takes 13 characters and a terminator, so 16 bytes are enough.
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d ", utc.tm_hour, utc.tm_min, utc.tm_sec,
                static_cast<int>(ms));
  return text;
}

// Returns the exit status for main to pass on; it does not end the process itself.
int Fail(const std::string& message) {
  std::cerr << "vantora-devserver: " << message << "\n" << kUsage;
  return 2;
}

// The whole of `text` as a finite number within [low, high].
std::optional<double> Number(const char* text, double low, double high) {
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(text, &end);
  // Refuses text without a number, trailing characters as in "5x", and overflow such as "1e999",
  // which strtod reports through errno. The isfinite test is needed for "nan", which would pass
  // both range comparisons.
  if (end == text || *end != '\0' || errno != 0 || !std::isfinite(value) || value < low ||
      value > high)
    return std::nullopt;
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  devserver::ServerOptions options;
  options.port = 8080;
  // An empty variable counts as unset. It is read before the flags, so --signing-key overrides it.
  if (const char* key = std::getenv("VANTORA_DEVSERVER_SIGNING_KEY"); key && *key) {
    options.signingKey = key;
  }
  bool verbose = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view flag = argv[i];
    // A flag that needs a value but stands last matches no branch below and ends in the "unknown
    // or incomplete flag" error.
    const bool hasValue = i + 1 < argc;
    if (flag == "--help") {
      std::cout << kUsage;
      return 0;
    } else if (flag == "--verbose") {
      verbose = true;
    } else if (flag == "--control") {
      options.controlRoutes = true;
    } else if (flag == "--port" && hasValue) {
      char* end = nullptr;
      const long port = std::strtol(argv[++i], &end, 10);
      // A number too large for long comes back from strtol as the limit of long, so the range test
      // refuses it too.
      if (*end != '\0' || port < 0 || port > 65535) return Fail("bad port " + std::string(argv[i]));
      options.port = static_cast<int>(port);
    } else if (flag == "--chaos" && hasValue) {
      const auto rate = Number(argv[++i], 0, 1);
      if (!rate) return Fail("--chaos takes a number from 0 to 1, not " + std::string(argv[i]));
      options.chaos.rate = *rate;
    } else if (flag == "--chaos-seed" && hasValue) {
      const auto seed = Number(argv[++i], 0, 4294967295.0);
      // A double holds whole numbers of this size exactly, so the cast below loses nothing: "1e3"
      // gives 1000, while "1.5" is refused.
      if (!seed || *seed != std::floor(*seed))
        return Fail("--chaos-seed takes a whole number, not " + std::string(argv[i]));
      options.chaos.seed = static_cast<unsigned>(*seed);
    } else if (flag == "--chaos-stall-ms" && hasValue) {
      const auto stall = Number(argv[++i], 0, 600000);
      if (!stall) {
        return Fail("--chaos-stall-ms takes a number from 0 to 600000, not " +
                    std::string(argv[i]));
      }
      // The cast drops any fraction: 250.7 becomes 250 ms.
      options.chaos.maxStall = std::chrono::milliseconds(static_cast<std::int64_t>(*stall));
    } else if (flag == "--realm" && hasValue) {
      options.realm = argv[++i];
    } else if (flag == "--signing-key" && hasValue) {
      options.signingKey = argv[++i];
    } else {
      return Fail("unknown or incomplete flag " + std::string(flag));
    }
  }
  // Static storage lets the captureless lambda below use the mutex; the start-up text takes it as
  // well.
  static std::mutex output;
  if (verbose) {
    options.log = [](const std::string& text) {
      // Held from the stamp to the end of the line, so lines from different threads do not mix and
      // their stamps are taken in the order printed.
      std::lock_guard lock(output);
      std::cout << Stamp() << text << std::endl;
    };
  }

  // The server's threads inherit the blocked signals; this thread waits for them.
  sigset_t stops;
  sigemptyset(&stops);
  sigaddset(&stops, SIGINT);
  sigaddset(&stops, SIGTERM);
  // Has to come before the server is built and started: a thread created earlier would keep the
  // signals unblocked, and Ctrl-C could then end the process by default action, without Stop.
  pthread_sigmask(SIG_BLOCK, &stops, nullptr);

  try {
    devserver::DevServer server(options);
    server.Start();
    {
      // The server is already running, so its threads may be logging at this moment.
      std::lock_guard lock(output);
      std::cout << "vantora-devserver on " << server.Origin() << " (realm " << server.Realm()
                << ")\n  token endpoint  " << server.TokenEndpoint() << "\n  services        "
                << server.Origin() << " (every backend_<package>_host setting)\n  notifications   "
                << server.NotificationHost() << " (/v1.0.11/listen/<device id>)\nCtrl-C stops it."
                << std::endl;
    }
    int signal = 0;
    // A signal that arrived during start-up has stayed pending and is taken here at once. Either
    // signal leads to the same orderly stop, so its number is not looked at.
    sigwait(&stops, &signal);
    server.Stop();
  } catch (const std::exception& e) {
    std::cerr << "vantora-devserver: " << e.what() << "\n";
    // Status 1 means the server failed with an exception; a bad command line gives 2.
    return 1;
  }
  return 0;
}

// ScriptedRun plays the game program headless with a driver script on a data directory, as the
// e2e tests that start the real program do: it writes the script next to the data directory,
// runs the program with the given flags and gives what it printed and its exit code. Test-only;
// one run at a time per data directory.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace e2etest {

struct ScriptedRun {
  std::string output;
  int exitCode = -1;

  // `flags` follow the data directory and --seed 7 on the command line.
  static ScriptedRun Play(const std::filesystem::path& dataDir, const std::string& flags,
                          const std::string& script) {
    const auto path = dataDir.parent_path() / "script.txt";
    std::ofstream(path) << script;
    const std::string command = std::string("'") + VANTORA_PROGRAM + "' --headless --data-dir '" +
                                dataDir.string() + "' --seed 7 " + flags + " --script '" +
                                path.string() + "' 2>/dev/null";
    ScriptedRun run;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
  }
};

}  // namespace e2etest

// Kills a process that is saving, at random moments, again and again, and checks that each
// following load finds the last save the process completed or the one it was making.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/Engine.h"
#include "tests/foundation/CrashSaveData.h"
#include "tests/support/LogCatcher.h"

namespace {

using savecrash::CrashSaveData;
using Tarvo::TarvoLibs::Utils::FileOperationResult;

// Starts the child, lets it complete one save, kills it `delay` later, and gives the last counter
// it reported.
int SaveUntilKilled(const std::string& dir, int from, std::chrono::microseconds delay) {
  // The pipe carries the child's standard output back: out[1] becomes the child's descriptor 1,
  // out[0] stays with the test.
  int out[2];
  if (pipe(out) != 0) return -1;
  std::string start = std::to_string(from);
  std::string program = SAVE_CRASH_CHILD;
  char* argv[] = {program.data(), const_cast<char*>(dir.c_str()), start.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copy of the write end has to go, or the reads below would never meet end of file
  // once the child is dead.
  close(out[1]);
  EXPECT_EQ(spawned, 0);
  std::string printed;
  char buffer[4096];
  auto readSome = [&] {
    const ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n > 0) printed.append(buffer, n);
    return n > 0;
  };
  // Waiting for the first line break means one save is complete before the delay starts. It also
  // ends if the child closes its output without printing.
  while (printed.find('\n') == std::string::npos && readSome()) {
  }
  std::this_thread::sleep_for(delay);
  kill(pid, SIGKILL);
  // Lines printed before the kill may still be in the pipe. Leaving them unread would report too
  // low a counter, and the loaded one could then be more than one ahead.
  while (readSome()) {
  }
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status)) << "the child ended by itself";
  // Only text ended by a line break counts as a report. A child that printed nothing complete
  // yields `from` again.
  int last = from;
  for (size_t begin = 0, end; (end = printed.find('\n', begin)) != std::string::npos;
       begin = end + 1) {
    last = std::stoi(printed.substr(begin, end - begin));
  }
  return last;
}

TEST(SaveCrashTest, AKilledSaveLeavesTheLastOrTheNextCompleteSave) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("vantora-save-crash-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delayMicros(0, 40000);
  testsupport::LogCatcher log;

  int saved = 0;
  for (int round = 0; round < 40; ++round) {
    const int reported =
        SaveUntilKilled(dir.string(), saved, std::chrono::microseconds(delayMicros(random)));
    // Counters only rise, so a lower number means the child could not be run; a failed pipe gives
    // -1 and stops here.
    ASSERT_GE(reported, saved);
    engine::EngineOptions options;
    options.dataDir = dir.string();
    engine::Engine engine(options);
    auto& container = CrashSaveData::DataContainer();
    // The container is static and still holds the previous round's values, which must not pass for
    // loaded ones.
    container = {};
    auto load = CrashSaveData::LoadAsync();
    while (!load.IsDone()) {
      engine.Frame(0.001);
      std::this_thread::yield();
    }
    const FileOperationResult result = load.Get();
    ASSERT_EQ(result, FileOperationResult::Succeed) << "round " << round;
    // The kill can fall after a save reached the disk but before its counter was printed. With 7
    // as the last report, both 7 and 8 are right, while 6 would be a lost save.
    ASSERT_TRUE(container.counter == reported || container.counter == reported + 1)
        << "round " << round << ": loaded " << container.counter << ", last reported " << reported;
    // The filler is computed from the counter, so a file mixed from two saves would show here.
    ASSERT_EQ(container.filler, savecrash::FillerFor(container.counter));
    // The next child starts at the counter found on disk, so a round builds on the files the
    // previous kill left.
    saved = container.counter;
  }
  // A round whose child completes a save adds at least one, which makes 40 the floor; passing it
  // takes a child that got beyond its first save.
  EXPECT_GT(saved, 40) << "every child completes a save before it is killed";
  EXPECT_FALSE(log.Has("Unable to load data!"));
  std::filesystem::remove_all(dir);
}

}  // namespace

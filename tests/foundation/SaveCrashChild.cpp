// The child process of the crash test: saves the container over and over in the data directory
// given as its first argument, counting up from its second, and prints each counter whose save
// has completed. The test kills it at a random moment.
#include <cstdio>
#include <string>
#include <thread>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "tests/foundation/CrashSaveData.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  engine::Log::SetStderr(false);
  engine::EngineOptions options;
  options.dataDir = argv[1];
  options.virtualTime = true;
  engine::Engine engine(options);
  auto& container = savecrash::CrashSaveData::DataContainer();
  for (int n = std::stoi(argv[2]) + 1;; ++n) {
    container.counter = n;
    container.filler = savecrash::FillerFor(n);
    auto save = savecrash::CrashSaveData::SaveAsync();
    while (!save.IsDone()) {
      engine.Frame(0.001);
      std::this_thread::yield();
    }
    if (!save.Get()) return 3;
    std::printf("%d\n", n);
    std::fflush(stdout);
  }
}

// The save class that the crash test's child process writes and the test reads back: a counter
// and a filler computed from it, so a file holding anything but one whole save is recognised.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/LocalSaveDataProcessor.h"
#include "foundation/SaveData.h"

namespace savecrash {

struct CrashProgress {
  std::string Version;
  int counter = 0;
  std::vector<int> filler;
};
BOOST_DESCRIBE_STRUCT(CrashProgress, (), (Version, counter, filler))

class CrashSaveData : public Tarvo::TarvoLibs::Utils::SaveData<CrashSaveData, CrashProgress> {
 public:
  CrashSaveData() {
    saveDataProcessor =
        std::make_unique<Tarvo::TarvoLibs::Utils::LocalSaveDataProcessor<CrashProgress>>(
            DataContainer(), "Crash.dat", "Crash.bkp");
  }
};

// Numbers that compress badly, so every save writes tens of kilobytes.
inline std::vector<int> FillerFor(int counter) {
  std::vector<int> filler(6000);
  uint32_t x = 2654435761u * static_cast<uint32_t>(counter + 1);
  for (int& f : filler) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    f = static_cast<int>(x % 1000000);
  }
  return filler;
}

}  // namespace savecrash

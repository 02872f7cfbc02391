// The backend SDK set up for a fuzz target, once per process: initialised with a quiet logger
// and, as its data directory, a temporary folder of the target's own, which it gives. One thread
// at a time.
#pragma once

#include <memory>

#include "backend/sdk/ApiUtil.h"
#include "fuzz/QuietLogger.h"
#include "fuzz/TempFolder.h"

namespace fuzz {

inline const TempFolder& SdkFolder() {
  static const TempFolder folder("sdk-fuzz");
  static const bool ready = [] {
    Tarvo::TarvoApiClient::ApiUtil::Init("fuzz-game", folder.Path().string(),
                                         std::make_shared<QuietLogger>());
    return true;
  }();
  (void)ready;
  return folder;
}

}  // namespace fuzz

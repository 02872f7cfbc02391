// PlayerPrefController gives typed access to the three enciphered preference entries named by
// PlayerPrefKey: integers for LastSuccessFrameIndex and Diamonds, a boolean for AdsRemoved. A key
// of the other kind answers the caller's default and changes nothing. Main thread only; reads and
// writes the running engine's preference store through PlayerPrefsExtensions.
#pragma once

#include "foundation/PlayerPrefKey.h"

namespace Tarvo::TarvoLibs::Utils {

class PlayerPrefController {
 public:
  static int GetSafeInt(PlayerPrefKey key, int defaultVal = -1);
  static void SetSafeInt(PlayerPrefKey key, int value);
  static bool GetSafeBool(PlayerPrefKey key, bool defaultVal);
  static void SetSafeBool(PlayerPrefKey key, bool value);
  // Makes the stored key of every entry ahead of its first use (each costs a gzip and a cipher
  // run); any thread may call it once the pass phrase is set.
  static void PrepareStoredKeys();

 private:
  static bool IsIntKey(PlayerPrefKey key);
};

}  // namespace Tarvo::TarvoLibs::Utils

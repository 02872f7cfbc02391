// PlayerPrefKey names the three enciphered preference entries; the member's name is the entry's
// key name. Plain enumeration: any thread may use it.
#pragma once

#include <boost/describe/enum.hpp>

namespace Tarvo::TarvoLibs::Utils {

enum class PlayerPrefKey {
  LastSuccessFrameIndex = 0,  // 32-bit integer
  Diamonds = 1,               // 32-bit integer
  AdsRemoved = 2,             // boolean
};
BOOST_DESCRIBE_ENUM(PlayerPrefKey, LastSuccessFrameIndex, Diamonds, AdsRemoved)

}  // namespace Tarvo::TarvoLibs::Utils

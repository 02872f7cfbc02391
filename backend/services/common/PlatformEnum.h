// The device platform as the backend services name it: IOS 0 and ANDROID 1, each travelling as
// its name. Shared by the models of several packages (the user's platform, a promotion's platform,
// a progress record's platform). Constants only: any thread may use them.
#pragma once

#include <boost/describe/enum.hpp>

#include "json/Enum.h"

namespace backend::services {

enum class PlatformEnum { IOS = 0, ANDROID = 1 };
BOOST_DESCRIBE_ENUM(PlatformEnum, IOS, ANDROID)

inline json::EnumSpec<PlatformEnum> JsonEnum(PlatformEnum) {
  return {json::EnumStyle::kWireTexts, {}};
}

}  // namespace backend::services

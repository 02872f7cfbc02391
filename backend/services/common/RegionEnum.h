// The regions of the backend services, 49 members valued 0 to 48 in the services' own order (not
// alphabetical), each travelling as its name except WORLDWIDE ("WORLD_WIDE"). GB and UK are
// distinct members. Shared by the user records of three packages and the tournaments. Constants
// only: any thread may use them.
#pragma once

#include <boost/describe/enum.hpp>

#include "json/Enum.h"

namespace backend::services {

// clang-format off
enum class RegionEnum {
  AE, AR, AT, AU, BE, BD, BR, CA, CH, CN, DE, DK, EG, ES, FI, FR, GB, HK, ID, IN, IS, IT, JP, KR,
  KZ, LATAM, LU, MX, MY, NA, NG, NL, NO, PL, PK, QA, RU, SA, SE, SG, TH, TR, UK, US, VN,
  WORLDWIDE, EMEA, APAC, OTHER
};
BOOST_DESCRIBE_ENUM(RegionEnum,
  AE, AR, AT, AU, BE, BD, BR, CA, CH, CN, DE, DK, EG, ES, FI, FR, GB, HK, ID, IN, IS, IT, JP, KR,
  KZ, LATAM, LU, MX, MY, NA, NG, NL, NO, PL, PK, QA, RU, SA, SE, SG, TH, TR, UK, US, VN,
  WORLDWIDE, EMEA, APAC, OTHER)
// clang-format on

inline json::EnumSpec<RegionEnum> JsonEnum(RegionEnum) {
  return {json::EnumStyle::kWireTexts, {{RegionEnum::WORLDWIDE, "WORLD_WIDE"}}};
}

}  // namespace backend::services

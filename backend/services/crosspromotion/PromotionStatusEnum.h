// The state of a cross-promotion, shared by the promotion offers and the promotion records:
// PENDING 0, LAUNCHED 1, REWARDED 2 and DEFAULT 3, each travelling as its name. Constants only:
// any thread may use them.
#pragma once

#include <boost/describe/enum.hpp>

#include "json/Enum.h"

namespace Tarvo::BCrossPromotionApi::Model {

enum class PromotionStatusEnum { PENDING = 0, LAUNCHED = 1, REWARDED = 2, DEFAULT = 3 };
BOOST_DESCRIBE_ENUM(PromotionStatusEnum, PENDING, LAUNCHED, REWARDED, DEFAULT)

inline json::EnumSpec<PromotionStatusEnum> JsonEnum(PromotionStatusEnum) {
  return {json::EnumStyle::kWireTexts, {}};
}

}  // namespace Tarvo::BCrossPromotionApi::Model

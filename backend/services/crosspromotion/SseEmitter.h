// The cross-promotion service's answer to a listener registration: an optional time-out, left out
// of the JSON while it is 0. Plain data: one thread at a time.
#pragma once

#include <array>
#include <boost/describe/class.hpp>
#include <cstdint>
#include <string_view>

#include "backend/services/common/ModelBase.h"

namespace Tarvo::BCrossPromotionApi::Model {

class SseEmitter : public backend::services::ModelBase<SseEmitter> {
 public:
  explicit SseEmitter(std::int64_t timeout = 0) : Timeout(timeout) {}

  std::int64_t Timeout = 0;

  static constexpr json::Rules kJson{"SseEmitter", json::Optional("Timeout", "timeout")};
  static constexpr std::array<std::string_view, 1> kSchemaOrder{"Timeout"};
};
BOOST_DESCRIBE_STRUCT(SseEmitter, (), (Timeout))

}  // namespace Tarvo::BCrossPromotionApi::Model

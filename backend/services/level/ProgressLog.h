// The level-progress record posted to the level service: level number and type, optional
// platform, the install's attribution (network, campaign, channel) and whether it is the first
// level. Plain data: one thread at a time.
#pragma once

#include <array>
#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "backend/services/common/ModelBase.h"
#include "backend/services/common/PlatformEnum.h"
#include "json/Enum.h"

namespace Tarvo::BLevelApi::Model {

class ProgressLog : public backend::services::ModelBase<ProgressLog> {
 public:
  // Level types 0 to 4, travelling as "TYPE_1" to "TYPE_5".
  enum class LevelTypeEnum { _1 = 0, _2 = 1, _3 = 2, _4 = 3, _5 = 4 };
  BOOST_DESCRIBE_NESTED_ENUM(LevelTypeEnum, _1, _2, _3, _4, _5)
  friend json::EnumSpec<LevelTypeEnum> JsonEnum(LevelTypeEnum) {
    return {json::EnumStyle::kWireTexts,
            {{LevelTypeEnum::_1, "TYPE_1"},
             {LevelTypeEnum::_2, "TYPE_2"},
             {LevelTypeEnum::_3, "TYPE_3"},
             {LevelTypeEnum::_4, "TYPE_4"},
             {LevelTypeEnum::_5, "TYPE_5"}}};
  }
  using PlatformEnum = backend::services::PlatformEnum;

  // For the JSON reader alone: the other constructors check the required members.
  explicit ProgressLog(json::ReaderKey) {}
  // Raises the argument-null error for the first absent text: network, campaign, channel.
  explicit ProgressLog(std::int32_t level, LevelTypeEnum levelType = {},
                       std::optional<PlatformEnum> platform = std::nullopt,
                       std::optional<std::string> network = std::nullopt,
                       std::optional<std::string> campaign = std::nullopt,
                       std::optional<std::string> channel = std::nullopt, bool firstLevel = false);

  LevelTypeEnum LevelType{};
  std::optional<PlatformEnum> Platform;
  std::int32_t Level = 0;
  std::optional<std::string> Network;
  std::optional<std::string> Campaign;
  std::optional<std::string> Channel;
  bool FirstLevel = false;

  static constexpr json::Rules kJson{"ProgressLog",
                                     json::Required("LevelType", "levelType"),
                                     json::Optional("Platform", "platform"),
                                     json::Required("Level", "level"),
                                     json::Required("Network", "network"),
                                     json::Required("Campaign", "campaign"),
                                     json::Required("Channel", "channel"),
                                     json::Required("FirstLevel", "firstLevel")};
  static constexpr std::array<std::string_view, 7> kSchemaOrder{
      "Level", "LevelType", "Platform", "Network", "Campaign", "Channel", "FirstLevel"};
};
BOOST_DESCRIBE_STRUCT(ProgressLog, (),
                      (LevelType, Platform, Level, Network, Campaign, Channel, FirstLevel))

}  // namespace Tarvo::BLevelApi::Model

/*
 * Builds a level-progress record and refuses it when one of the attribution texts is absent.
 */
#include "backend/services/level/ProgressLog.h"

#include <utility>

namespace Tarvo::BLevelApi::Model {

ProgressLog::ProgressLog(std::int32_t level, LevelTypeEnum levelType,
                         std::optional<PlatformEnum> platform, std::optional<std::string> network,
                         std::optional<std::string> campaign, std::optional<std::string> channel,
                         bool firstLevel)
    : LevelType(levelType),
      Platform(platform),
      Level(level),
      Network(std::move(network)),
      Campaign(std::move(campaign)),
      Channel(std::move(channel)),
      FirstLevel(firstLevel) {
  // An absent platform passes, as the rules mark it optional; level 0 passes too, since a plain
  // number cannot be absent.
  RequireMembers();
}

}  // namespace Tarvo::BLevelApi::Model

/*
 * Builds a promotion offer by moving every owning argument into its member, then refuses the
 * record if a required one is absent.
 */
#include "backend/services/crosspromotion/CrossPromotionInfo.h"

#include <utility>

namespace Tarvo::BCrossPromotionApi::Model {

CrossPromotionInfo::CrossPromotionInfo(backend::runtime::Guid id, std::optional<Model::Game> source,
                                       std::optional<Model::Game> game, LanguageEnum language,
                                       PlatformEnum platform,
                                       std::optional<std::string> displayName,
                                       std::optional<std::string> iconUrl,
                                       std::optional<std::string> trackerUrl, StatusEnum status,
                                       std::optional<IconMap> icons)
    : Language(language),
      Platform(platform),
      Status(status),
      Id(id),
      Source(std::move(source)),
      Game(std::move(game)),
      DisplayName(std::move(displayName)),
      IconUrl(std::move(iconUrl)),
      TrackerUrl(std::move(trackerUrl)),
      Icons(std::move(icons)) {
  // An omitted language, platform or status is a plain value and passes as zero, which is EN for
  // the language; with `iconUrl` and `icons` both absent, the error names `iconUrl`.
  RequireMembers();
}

}  // namespace Tarvo::BCrossPromotionApi::Model

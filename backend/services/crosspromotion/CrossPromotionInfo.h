// A promotion that the cross-promotion service offers this game: another game of the maker with
// its display name, icon and tracker addresses, icons by size, language, platform and status.
// Plain data: one thread at a time; the offer owns the games and the map it holds.
#pragma once

#include <array>
#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "backend/runtime/Guid.h"
#include "backend/services/common/ModelBase.h"
#include "backend/services/common/PlatformEnum.h"
#include "backend/services/crosspromotion/Game.h"
#include "backend/services/crosspromotion/PromotionStatusEnum.h"
#include "json/Enum.h"

namespace Tarvo::BCrossPromotionApi::Model {

class CrossPromotionInfo : public backend::services::ModelBase<CrossPromotionInfo> {
 public:
  // clang-format off
  enum class LanguageEnum {
    EN, ES, FR, IT, ZHHANS, ZH, PT, HI, AR, RU, DE, JA, NL, FA, HE, TR, KO, VI, ID, TH, ZHHANTTW,
    ZHHANTHK
  };
  BOOST_DESCRIBE_NESTED_ENUM(LanguageEnum,
    EN, ES, FR, IT, ZHHANS, ZH, PT, HI, AR, RU, DE, JA, NL, FA, HE, TR, KO, VI, ID, TH, ZHHANTTW,
    ZHHANTHK)
  // clang-format on
  friend json::EnumSpec<LanguageEnum> JsonEnum(LanguageEnum) {
    return {json::EnumStyle::kWireTexts,
            {{LanguageEnum::ZHHANS, "ZH_HANS"},
             {LanguageEnum::ZHHANTTW, "ZH_HANT_TW"},
             {LanguageEnum::ZHHANTHK, "ZH_HANT_HK"}}};
  }
  using PlatformEnum = backend::services::PlatformEnum;
  using StatusEnum = PromotionStatusEnum;
  using IconMap = std::map<std::string, std::string>;

  // For the JSON reader alone: the other constructors check the required members.
  explicit CrossPromotionInfo(json::ReaderKey) {}
  // Raises the argument-null error for the first absent member: source, game, displayName,
  // iconUrl, trackerUrl, icons.
  explicit CrossPromotionInfo(backend::runtime::Guid id,
                              std::optional<Model::Game> source = std::nullopt,
                              std::optional<Model::Game> game = std::nullopt,
                              LanguageEnum language = {}, PlatformEnum platform = {},
                              std::optional<std::string> displayName = std::nullopt,
                              std::optional<std::string> iconUrl = std::nullopt,
                              std::optional<std::string> trackerUrl = std::nullopt,
                              StatusEnum status = {}, std::optional<IconMap> icons = std::nullopt);

  LanguageEnum Language{};
  PlatformEnum Platform{};
  StatusEnum Status{};
  backend::runtime::Guid Id;
  std::optional<Model::Game> Source;
  std::optional<Model::Game> Game;
  std::optional<std::string> DisplayName;
  std::optional<std::string> IconUrl;
  std::optional<std::string> TrackerUrl;
  std::optional<IconMap> Icons;

  static constexpr json::Rules kJson{"CrossPromotionInfo",
                                     json::Required("Language", "language"),
                                     json::Required("Platform", "platform"),
                                     json::Required("Status", "status"),
                                     json::Required("Id", "id"),
                                     json::Required("Source", "source"),
                                     json::Required("Game", "game"),
                                     json::Required("DisplayName", "displayName"),
                                     json::Required("IconUrl", "iconUrl"),
                                     json::Required("TrackerUrl", "trackerUrl"),
                                     json::Required("Icons", "icons")};
  static constexpr std::array<std::string_view, 10> kSchemaOrder{
      "Id",          "Source",  "Game",       "Language", "Platform",
      "DisplayName", "IconUrl", "TrackerUrl", "Status",   "Icons"};
};
BOOST_DESCRIBE_STRUCT(CrossPromotionInfo, (),
                      (Language, Platform, Status, Id, Source, Game, DisplayName, IconUrl,
                       TrackerUrl, Icons))

}  // namespace Tarvo::BCrossPromotionApi::Model

// The cross-promotion service's record of one promotion for one user: the promoting game, the
// promoted game, the user, a status and a type. Plain data: one thread at a time; the record owns
// the games and the user it embeds.
#pragma once

#include <array>
#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>
#include <optional>
#include <string_view>

#include "backend/runtime/Guid.h"
#include "backend/services/common/ModelBase.h"
#include "backend/services/crosspromotion/Game.h"
#include "backend/services/crosspromotion/PromotionStatusEnum.h"
#include "backend/services/crosspromotion/User.h"
#include "json/Enum.h"

namespace Tarvo::BCrossPromotionApi::Model {

class CrossPromotion : public backend::services::ModelBase<CrossPromotion> {
 public:
  using StatusEnum = PromotionStatusEnum;
  // Promotion types 0 and 1, travelling as "TYPE_1" and "TYPE_2".
  enum class TypeEnum { _1 = 0, _2 = 1 };
  BOOST_DESCRIBE_NESTED_ENUM(TypeEnum, _1, _2)
  friend json::EnumSpec<TypeEnum> JsonEnum(TypeEnum) {
    return {json::EnumStyle::kWireTexts, {{TypeEnum::_1, "TYPE_1"}, {TypeEnum::_2, "TYPE_2"}}};
  }

  // For the JSON reader alone: the other constructors check the required members.
  explicit CrossPromotion(json::ReaderKey) {}
  // Raises the argument-null error for the first absent record: source, game, user.
  explicit CrossPromotion(backend::runtime::Guid id,
                          std::optional<Model::Game> source = std::nullopt,
                          std::optional<Model::Game> game = std::nullopt,
                          std::optional<Model::User> user = std::nullopt, StatusEnum status = {},
                          TypeEnum type = {});

  StatusEnum Status{};
  TypeEnum Type{};
  backend::runtime::Guid Id;
  std::optional<Model::Game> Source;
  std::optional<Model::Game> Game;
  std::optional<Model::User> User;

  static constexpr json::Rules kJson{"CrossPromotion",
                                     json::Required("Status", "status"),
                                     json::Required("Type", "type"),
                                     json::Required("Id", "id"),
                                     json::Required("Source", "source"),
                                     json::Required("Game", "game"),
                                     json::Required("User", "user")};
  static constexpr std::array<std::string_view, 6> kSchemaOrder{"Id",   "Source", "Game",
                                                                "User", "Status", "Type"};
};
BOOST_DESCRIBE_STRUCT(CrossPromotion, (), (Status, Type, Id, Source, Game, User))

}  // namespace Tarvo::BCrossPromotionApi::Model

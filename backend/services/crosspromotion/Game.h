// A game of the maker as the cross-promotion service names it: identifier, name and description.
// Plain data: one thread at a time.
#pragma once

#include <array>
#include <boost/describe/class.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "backend/runtime/Guid.h"
#include "backend/services/common/ModelBase.h"

namespace Tarvo::BCrossPromotionApi::Model {

class Game : public backend::services::ModelBase<Game> {
 public:
  // For the JSON reader alone: the other constructors check the required members.
  explicit Game(json::ReaderKey) {}
  // Raises the argument-null error for an absent name, then for an absent description.
  explicit Game(backend::runtime::Guid id, std::optional<std::string> name = std::nullopt,
                std::optional<std::string> description = std::nullopt);

  backend::runtime::Guid Id;
  std::optional<std::string> Name;
  std::optional<std::string> Description;

  static constexpr json::Rules kJson{"Game", json::Required("Id", "id"),
                                     json::Required("Name", "name"),
                                     json::Required("Description", "description")};
  static constexpr std::array<std::string_view, 3> kSchemaOrder{"Id", "Name", "Description"};
};
BOOST_DESCRIBE_STRUCT(Game, (), (Id, Name, Description))

}  // namespace Tarvo::BCrossPromotionApi::Model

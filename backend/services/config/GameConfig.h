// A named set of game settings from the game-configuration service: its tag and a map of settings
// holding any JSON value. Both are required. Plain data: one thread at a time; the record owns its
// map.
#pragma once

#include <array>
#include <boost/describe/class.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "backend/services/common/ModelBase.h"
#include "json/Value.h"

namespace Tarvo::BConfigApi::Model {

class GameConfig : public backend::services::ModelBase<GameConfig> {
 public:
  // For the JSON reader alone: the other constructors check the required members.
  explicit GameConfig(json::ReaderKey) {}
  // Raises the argument-null error for an absent tag, then for absent data.
  explicit GameConfig(std::optional<std::string> tag,
                      std::optional<json::Object> data = std::nullopt);

  std::optional<std::string> Tag;
  std::optional<json::Object> Data;

  static constexpr json::Rules kJson{"GameConfig", json::Required("Tag", "tag"),
                                     json::Required("Data", "data")};
  static constexpr std::array<std::string_view, 2> kSchemaOrder{"Tag", "Data"};
};
BOOST_DESCRIBE_STRUCT(GameConfig, (), (Tag, Data))

}  // namespace Tarvo::BConfigApi::Model

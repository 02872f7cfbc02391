// The key-value wallet of a user: one required map from keys to any JSON value. Plain data: one
// thread at a time; the wallet owns its map.
#pragma once

#include <array>
#include <boost/describe/class.hpp>
#include <optional>
#include <string_view>

#include "backend/services/common/ModelBase.h"
#include "json/Value.h"

namespace Tarvo::BUserApi::Model {

class Wallet : public backend::services::ModelBase<Wallet> {
 public:
  // For the JSON reader alone: the other constructors check the required members.
  explicit Wallet(json::ReaderKey) {}
  // Raises the argument-null error for absent data.
  explicit Wallet(std::optional<json::Object> data);

  std::optional<json::Object> Data;

  static constexpr json::Rules kJson{"Wallet", json::Required("Data", "data")};
  static constexpr std::array<std::string_view, 1> kSchemaOrder{"Data"};
};
BOOST_DESCRIBE_STRUCT(Wallet, (), (Data))

}  // namespace Tarvo::BUserApi::Model

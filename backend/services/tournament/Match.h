// A tournament match: identifier, name, status (PENDING, STARTED, FINISHED) and date range. The
// tournament notifications carry it too. Plain data: one thread at a time; the match owns its
// date range.
#pragma once

#include <array>
#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "backend/runtime/Guid.h"
#include "backend/services/common/ModelBase.h"
#include "backend/services/tournament/DateRange.h"
#include "json/Enum.h"

namespace Tarvo::BTournamentApi::Model {

class Match : public backend::services::ModelBase<Match> {
 public:
  enum class StatusEnum { PENDING, STARTED, FINISHED };
  BOOST_DESCRIBE_NESTED_ENUM(StatusEnum, PENDING, STARTED, FINISHED)
  friend json::EnumSpec<StatusEnum> JsonEnum(StatusEnum) {
    return {json::EnumStyle::kWireTexts, {}};
  }

  // For the JSON reader alone: the other constructors check the required members.
  explicit Match(json::ReaderKey) {}
  // Raises the argument-null error for an absent name, then for an absent date range.
  explicit Match(backend::runtime::Guid id, std::optional<std::string> name = std::nullopt,
                 StatusEnum status = {}, std::optional<Model::DateRange> dateRange = std::nullopt);

  StatusEnum Status{};
  backend::runtime::Guid Id;
  std::optional<std::string> Name;
  std::optional<Model::DateRange> DateRange;

  static constexpr json::Rules kJson{"Match", json::Required("Status", "status"),
                                     json::Required("Id", "id"), json::Required("Name", "name"),
                                     json::Required("DateRange", "dateRange")};
  static constexpr std::array<std::string_view, 4> kSchemaOrder{"Id", "Name", "Status",
                                                                "DateRange"};
};
BOOST_DESCRIBE_STRUCT(Match, (), (Status, Id, Name, DateRange))

}  // namespace Tarvo::BTournamentApi::Model

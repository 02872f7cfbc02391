// A start and an end date-time, each with its offset, as the tournament service gives them.
// Plain data: one thread at a time.
#pragma once

#include <array>
#include <boost/describe/class.hpp>
#include <string_view>

#include "backend/runtime/DateTimeOffset.h"
#include "backend/services/common/ModelBase.h"

namespace Tarvo::BTournamentApi::Model {

class DateRange : public backend::services::ModelBase<DateRange> {
 public:
  // For the JSON reader alone: the other constructors check the required members.
  explicit DateRange(json::ReaderKey) {}
  explicit DateRange(backend::runtime::DateTimeOffset startDate,
                     backend::runtime::DateTimeOffset endDate = {})
      : StartDate(startDate), EndDate(endDate) {}

  backend::runtime::DateTimeOffset StartDate;
  backend::runtime::DateTimeOffset EndDate;

  static constexpr json::Rules kJson{"DateRange", json::Required("StartDate", "startDate"),
                                     json::Required("EndDate", "endDate")};
  static constexpr std::array<std::string_view, 2> kSchemaOrder{"StartDate", "EndDate"};
};
BOOST_DESCRIBE_STRUCT(DateRange, (), (StartDate, EndDate))

}  // namespace Tarvo::BTournamentApi::Model

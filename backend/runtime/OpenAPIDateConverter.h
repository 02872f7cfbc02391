// The date-only JSON converter of the service packages: a date-time travels as its year, month and
// day ("yyyy-MM-dd"), read back as that day's midnight in UTC. No model uses it; a json::Codec may
// call it. Immutable after construction: any thread may use it.
#pragma once

#include <string>

#include "backend/runtime/DateTimeOffset.h"
#include "json/Value.h"

namespace backend::runtime {

class OpenAPIDateConverter {
 public:
  OpenAPIDateConverter() : dateTimeFormat_("yyyy-MM-dd") {}

  const std::string& DateTimeFormat() const { return dateTimeFormat_; }
  json::Value ToJson(const DateTimeOffset& value) const {
    return json::Value(value.ToString(dateTimeFormat_));
  }
  // Raises json::Error for anything but a date text.
  DateTimeOffset FromJson(const json::Value& value) const {
    if (!value.is_string() || value.get_string().size() != 10)
      throw json::Error("expected a date text (yyyy-MM-dd)");
    return json::Codec<DateTimeOffset>::FromJson(value);
  }

 private:
  std::string dateTimeFormat_;
};

}  // namespace backend::runtime

// AnalyticsSdk stands in for the analytics SDK: it takes named events, with or without text
// parameters, and records each as a line {"name", "parameters", "time"} of "analytics.jsonl" in
// the data directory. Main thread only; the record is process-wide.
#pragma once

#include <boost/json/object.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::analytics {

class AnalyticsSdk {
 public:
  using Parameter = std::pair<std::string, std::string>;

  static void LogEvent(std::string_view name, const std::vector<Parameter>& parameters = {});
  // The events recorded in the current data directory, oldest first.
  static std::vector<boost::json::object> Events();
};

}  // namespace platform::analytics

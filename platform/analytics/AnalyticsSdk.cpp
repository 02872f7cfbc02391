/*
 * Turns each event into one JSON object, with its parameters nested as an object of their own, and
 * appends it to a single process-wide lines file that is also read back.
 */
#include "platform/analytics/AnalyticsSdk.h"

#include "platform/JsonLinesFile.h"

namespace platform::analytics {
namespace {

JsonLinesFile& Record() {
  static JsonLinesFile file("analytics.jsonl");
  return file;
}

}  // namespace

void AnalyticsSdk::LogEvent(std::string_view name, const std::vector<Parameter>& parameters) {
  boost::json::object line;
  line["name"] = name;
  boost::json::object values;
  // A key given twice keeps its last value.
  for (const auto& [key, value] : parameters) values[key] = value;
  line["parameters"] = std::move(values);
  Record().Append(std::move(line));
}

std::vector<boost::json::object> AnalyticsSdk::Events() { return Record().Lines(); }

}  // namespace platform::analytics

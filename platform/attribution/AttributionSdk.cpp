#include "platform/attribution/AttributionSdk.h"

#include "platform/JsonLinesFile.h"

namespace platform::attribution {
namespace {

JsonLinesFile& Record() {
  static JsonLinesFile file("attribution.jsonl");
  return file;
}

}  // namespace

void AttributionSdk::TrackEvent(std::string_view token, std::string_view transactionId) {
  boost::json::object line;
  line["token"] = token;
  line["transactionId"] = transactionId;
  Record().Append(std::move(line));
}

std::vector<boost::json::object> AttributionSdk::Events() { return Record().Lines(); }

}  // namespace platform::attribution

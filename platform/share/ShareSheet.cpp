/*
 * Logs a share's title and appends title and text to one process-wide record, which Shares reads
 * back; the shared text itself stays out of the log line.
 */
#include "platform/share/ShareSheet.h"

#include <string>

#include "engine/Log.h"
#include "platform/JsonLinesFile.h"

namespace platform::share {
namespace {

JsonLinesFile& Record() {
  static JsonLinesFile file("shares.jsonl");
  return file;
}

}  // namespace

void ShareSheet::Share(std::string_view text, std::string_view title) {
  engine::Log::Info("Share sheet: \"" + std::string(title) + "\"");
  boost::json::object line;
  line["title"] = title;
  line["text"] = text;
  Record().Append(std::move(line));
}

std::vector<boost::json::object> ShareSheet::Shares() { return Record().Lines(); }

}  // namespace platform::share

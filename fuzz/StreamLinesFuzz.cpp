// The notification stream on any bytes: the line splitter gives the same bounded lines however
// the bytes are cut into pieces, and the listener takes every line (logged, or decoded and
// raised) without failing.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "backend/runtime/ServiceHosts.h"
#include "backend/sdk/LineSplitter.h"
#include "backend/sdk/SseEventListener.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/QuietLogger.h"
#include "json/Defaults.h"

namespace {

using Tarvo::TarvoApiClient::LineSplitter;
using Tarvo::TarvoApiClient::SseEventListener;

constexpr std::size_t kMaxLine = 256;

std::vector<std::string> Split(std::string_view stream, std::size_t pieceSize) {
  LineSplitter splitter(kMaxLine);
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < stream.size(); at += pieceSize) {
    for (std::string& line : splitter.Feed(stream.substr(at, pieceSize)))
      lines.push_back(std::move(line));
  }
  if (auto last = splitter.Finish()) lines.push_back(std::move(*last));
  return lines;
}

SseEventListener& Listener() {
  static const std::shared_ptr<SseEventListener> listener = [] {
    // As the SDK reads its records; a small line limit so that cut lines are met often.
    json::Defaults::Install(
        {.naming = json::NamingPolicy::kCamelCase, .nulls = json::NullHandling::kIgnore});
    backend::runtime::ServiceHosts::Set("backend_notification_max_line_bytes",
                                        std::to_string(kMaxLine));
    return std::make_shared<SseEventListener>(
        "http://127.0.0.1:9/listen", [] { return std::string("token"); },
        std::make_shared<fuzz::QuietLogger>());
  }();
  return *listener;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t pieceSize = 1 + data[0] % 16;
  const std::string_view stream(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::vector<std::string> lines = Split(stream, stream.size() + 1);
  if (Split(stream, pieceSize) != lines) std::abort();
  SseEventListener& listener = Listener();
  for (const std::string& line : lines) {
    if (line.size() > kMaxLine + 1 || line.find_first_of("\r\n") != std::string::npos) std::abort();
    listener.HandleLine(line);
  }
  return 0;
}

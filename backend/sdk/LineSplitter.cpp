/*
 * Cuts incoming pieces into lines character by character, carrying the unfinished line and a
 * just-seen carriage return from one Feed to the next.
 */
#include "backend/sdk/LineSplitter.h"

#include <utility>

namespace Tarvo::TarvoApiClient {

std::vector<std::string> LineSplitter::Feed(std::string_view piece) {
  std::vector<std::string> lines;
  for (char c : piece) {
    // Without this skip, "a\r\nb" would yield an extra empty line between "a" and "b".
    const bool lineFeedOfPair = afterCarriageReturn_ && c == '\n';
    afterCarriageReturn_ = false;
    if (lineFeedOfPair) continue;
    if (c == '\n' || c == '\r') {
      lines.push_back(std::exchange(partial_, std::string()));
      afterCarriageReturn_ = c == '\r';
    } else if (partial_.size() <= maxLength_) {
      // With a limit of 4, "abcdefg" is kept as "abcde".
      partial_ += c;
    }
  }
  return lines;
}

std::optional<std::string> LineSplitter::Finish() {
  afterCarriageReturn_ = false;
  if (partial_.empty()) return std::nullopt;
  return std::exchange(partial_, std::string());
}

}  // namespace Tarvo::TarvoApiClient

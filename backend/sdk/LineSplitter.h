// Splits a stream of text arriving in pieces into lines, as a text reader does: a line ends at a
// line feed, a carriage return, or a carriage return followed by a line feed (also when the two
// arrive in different pieces). The terminators are not part of the lines. A line longer than the
// limit keeps its first limit + 1 characters, so memory stays bounded and the reader can tell it
// was cut. One thread at a time.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tarvo::TarvoApiClient {

class LineSplitter {
 public:
  explicit LineSplitter(std::size_t maxLength = std::string::npos - 1) : maxLength_(maxLength) {}

  // The lines that `piece` completes.
  std::vector<std::string> Feed(std::string_view piece);
  // At the end of the stream: the last line when it has text but no terminator.
  std::optional<std::string> Finish();

 private:
  std::size_t maxLength_;
  std::string partial_;
  bool afterCarriageReturn_ = false;
};

}  // namespace Tarvo::TarvoApiClient

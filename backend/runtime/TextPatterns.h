// The text patterns of the REST runtime, written as small matchers with the semantics of the
// regular expressions they stand for: the JSON media-type test, the file-name cleaner and the
// "Content-Disposition" file-name finder. "$" matches at the end of the text or before one final
// line feed, "." never matches a line feed, and letters compare without case where the pattern
// ignores it. Stateless: any thread may call them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace backend::runtime {

class TextPatterns {
 public:
  // "(?i)^(application/json|[^;/ \t]+/[^;/ \t]+[+]json)[ \t]*(;.*)?$" against `mime`.
  static bool MatchesJsonMime(std::string_view mime);

  // ".*[/\\](.*)$": the text after the last slash or backslash of the last line, or the whole
  // text unchanged when the pattern finds no match.
  static std::string SanitizeFilename(std::string_view filename);

  // "Content-Disposition=.*filename=['\"]?([^'\"\s]+)['\"]?$", ignoring case: capture group 1 of
  // the match in `headerText`, or none.
  static std::optional<std::string> DispositionFileName(std::string_view headerText);
};

}  // namespace backend::runtime

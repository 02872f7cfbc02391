// RichText splits a label's text into spans of one style. With rich text on, the tags <b>,
// <color=#RRGGBB[AA]> (or a colour name: red, green, blue, white, black, yellow, orange,
// purple), <size=N> (N units, N% of the label's size, or +N / -N), <link="id"> (or <link=id>)
// and their closing tags change the style of the text they enclose; any other text in angle
// brackets is plain text. Without rich text the whole text is one span. Characters are counted
// in code points. Plain functions; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Color.h"

namespace engine {

struct TextStyle {
  float size = 24;
  bool bold = false;
  std::optional<Color> color;  // none: the label's colour
  std::string link;            // the identifier of the enclosing link, "" outside links
  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

struct TextSpan {
  std::string text;
  TextStyle style;
};

class RichText {
 public:
  static std::vector<TextSpan> Parse(std::string_view text, bool rich, const TextStyle& base);
  // The text without its tags.
  static std::string Plain(const std::vector<TextSpan>& spans);
  static size_t CodePoints(std::string_view utf8);
  // The first `count` code points of `utf8`.
  static std::string_view Prefix(std::string_view utf8, size_t count);
};

}  // namespace engine

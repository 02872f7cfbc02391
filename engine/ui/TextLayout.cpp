/*
 * Layout takes two passes. The first cuts each span into runs of spaces or of other characters and
 * puts them in lines with only x and width set, while each line grows to its tallest style. The
 * second can then place the lines, since the vertical start needs the height of all of them. The
 * finished pieces also serve the search for links.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

#include "engine/ui/Fonts.h"

namespace engine {
namespace {

struct Line {
  std::vector<TextPiece> pieces;
  float width = 0;  // to the end of its last word
  float ascent = 0, descent = 0, height = 0;
  bool wrapped = false;  // begun by wrapping, so leading spaces are dropped
};

void Measure(Line& line, const TextStyle& style) {
  Fonts::Metrics m = Fonts::Instance().MetricsOf(style.size, style.bold);
  line.ascent = std::max(line.ascent, m.ascent);
  line.descent = std::max(line.descent, m.descent);
  line.height = std::max(line.height, m.lineHeight);
}

}  // namespace

TextLayout TextLayout::Compute(const std::vector<TextSpan>& spans, Vec2 size, Alignment alignment,
                               bool wrap, float baseSize) {
  TextLayout layout;
  std::vector<Line> lines(1);
  float x = 0;
  size_t at = 0;
  auto newLine = [&](bool wrapped) {
    lines.emplace_back().wrapped = wrapped;
    x = 0;
  };
  for (const TextSpan& span : spans) {
    std::string_view text = span.text;
    size_t i = 0;
    while (i < text.size()) {
      if (text[i] == '\n') {
        // A blank line has no piece to give it a height, so it takes that of the line break's
        // style.
        if (lines.back().height == 0) Measure(lines.back(), span.style);
        newLine(false);
        // The line break makes no piece but counts as a character, so later pieces keep their
        // place in the text.
        ++i, ++at;
        continue;
      }
      bool space = text[i] == ' ';
      size_t end = i;
      while (end < text.size() && text[end] != '\n' && (text[end] == ' ') == space) ++end;
      TextPiece piece{std::string(text.substr(i, end - i)), span.style, {}, at, 0, space};
      piece.chars = RichText::CodePoints(piece.text);
      at += piece.chars;
      i = end;
      float w = Fonts::Instance().Width(piece.text, span.style.size, span.style.bold);
      // Without this test a word wider than the rectangle would leave an empty line above itself.
      bool lineHasWord = std::any_of(lines.back().pieces.begin(), lines.back().pieces.end(),
                                     [](auto& p) { return !p.space; });
      if (wrap && !space && lineHasWord && x + w > size.x) newLine(true);
      if (space && lines.back().wrapped && lines.back().pieces.empty()) continue;
      Line& line = lines.back();
      piece.box = {x, 0, w, 0};
      x += w;
      // Trailing spaces stay out of the width, so they do not shift centred or right-aligned text.
      if (!space) line.width = x;
      Measure(line, span.style);
      line.pieces.push_back(std::move(piece));
    }
  }
  layout.chars_ = at;
  for (Line& line : lines) {
    if (line.height == 0) Measure(line, TextStyle{baseSize, false, std::nullopt, ""});
  }
  float total = 0;
  for (Line& line : lines) total += line.height;
  // With height 100, lines of 60 in total and a factor of 0.5, the first line starts at 20; text
  // taller than the rectangle makes the spare height negative.
  float top = (size.y - total) * (1 - VerticalFactor(alignment));
  for (Line& line : lines) {
    float left = (size.x - line.width) * HorizontalFactor(alignment);
    for (TextPiece& piece : line.pieces) {
      Fonts::Metrics m = Fonts::Instance().MetricsOf(piece.style.size, piece.style.bold);
      piece.box.x += left;
      // Puts all pieces of a line on one baseline: in a line of ascent 20, a piece of ascent 12
      // starts 8 lower.
      piece.box.y = top + line.ascent - m.ascent;
      piece.box.height = m.ascent + m.descent;
      layout.pieces_.push_back(std::move(piece));
    }
    top += line.height;
  }
  return layout;
}

std::string TextLayout::LinkAt(Vec2 point) const {
  for (const TextPiece& piece : pieces_) {
    if (!piece.style.link.empty() && piece.box.Contains(point)) return piece.style.link;
  }
  return "";
}

}  // namespace engine

// TextLayout places a label's styled text in its rectangle: words and the spaces between them in
// lines (wrapped at spaces when asked, a word longer than the line keeps a line of its own), the
// lines aligned in the rectangle. Positions are in the rectangle's units from its upper left
// corner, y down; each piece knows its code points' place in the text, so a typewriter can show
// a prefix and a tap can find the link under it. Plain value; main thread (it measures with
// Fonts).
#pragma once

#include <string>
#include <vector>

#include "engine/Vector.h"
#include "engine/ui/Alignment.h"
#include "engine/ui/RichText.h"

namespace engine {

struct TextPiece {
  std::string text;
  TextStyle style;
  Rect box;  // from the upper left corner, y down
  size_t firstChar = 0, chars = 0;
  bool space = false;  // drawn as nothing
};

class TextLayout {
 public:
  static TextLayout Compute(const std::vector<TextSpan>& spans, Vec2 size, Alignment alignment,
                            bool wrap, float baseSize);

  const std::vector<TextPiece>& Pieces() const { return pieces_; }
  size_t Characters() const { return chars_; }
  // The identifier of the link whose text covers `point` (upper-left origin, y down), or "".
  std::string LinkAt(Vec2 point) const;

 private:
  std::vector<TextPiece> pieces_;
  size_t chars_ = 0;
};

}  // namespace engine

// Label is a UI graphic that shows a text in its rectangle: plain, or rich (see RichText: bold,
// colour, size and link tags), at a font size, aligned, wrapped at the rectangle's width or not,
// in the plain or an outlined material. Its typewriter shows a text a few characters at a time
// (N characters a second of scaled time) and runs a completion action when all are shown; a
// skip shows the rest at once. LinkAt finds the link under a tap. The headless dump and the
// window both show ShownText. Main thread only; owned by its SceneObject.
#pragma once

#include <boost/describe/class.hpp>
#include <cstddef>
#include <functional>
#include <string>

#include "engine/Color.h"
#include "engine/Vector.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Alignment.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine {

// How a label's letters are drawn: plain, or with an outline of a width and colour.
struct FontMaterial {
  std::string name;
  float outlineWidth = 0;
  Color outlineColor = Color::Black();
  friend bool operator==(const FontMaterial&, const FontMaterial&) = default;
};
BOOST_DESCRIBE_STRUCT(FontMaterial, (), (name, outlineWidth, outlineColor))

class Label : public Graphic {
 public:
  const std::string& Text() const { return text_; }
  // Shows the whole text (a running typewriter stops without its completion action).
  void SetText(std::string text);

  float FontSize() const { return fontSize_; }
  void SetFontSize(float size) { fontSize_ = size; }
  bool Bold() const { return bold_; }
  void SetBold(bool bold) { bold_ = bold; }
  Alignment GetAlignment() const { return alignment_; }
  void SetAlignment(Alignment alignment) { alignment_ = alignment; }
  bool Wrap() const { return wrap_; }
  void SetWrap(bool wrap) { wrap_ = wrap; }
  bool RichTextOn() const { return rich_; }
  void SetRichText(bool rich) { rich_ = rich; }
  const FontMaterial& Material() const { return material_; }
  void SetMaterial(FontMaterial material) { material_ = std::move(material); }

  // Shows `text` from nothing, `charactersPerSecond` at a time; `onComplete` (may be none) runs
  // once when every character shows.
  void PlayTypewriter(std::string text, double charactersPerSecond,
                      std::function<void()> onComplete = nullptr);
  // Shows the whole text of a running typewriter, with its completion action when asked.
  void SkipTypewriter(bool runCompletion);
  bool IsTyping() const { return typing_.IsActive(); }
  // How many characters show (all but while typing).
  size_t ShownCharacters() const;

  // The text as the player sees it: without tags, cut to the shown characters.
  std::string ShownText() const;
  const std::vector<TextSpan>& Spans() const;
  // The layout in the current rectangle (cached until the text, style or size changes).
  const TextLayout& Layout() const;
  // The identifier of the link at a screen point, or "".
  std::string LinkAt(Vec2 screenPoint) const;

 private:
  struct LayoutKey {
    std::string text;
    float size;
    bool bold, wrap, rich;
    Alignment alignment;
    Vec2 box;
    friend bool operator==(const LayoutKey&, const LayoutKey&) = default;
  };

  std::string text_;
  float fontSize_ = 24;
  bool bold_ = false;
  Alignment alignment_ = Alignment::UpperLeft;
  bool wrap_ = true;
  bool rich_ = true;
  FontMaterial material_;

  Tween typing_;
  size_t shown_ = 0;
  std::function<void()> onTyped_;
  char typingKey_ = 0;  // the typewriter's tween target, apart from the label's own tweens

  LayoutKey Key() const;

  mutable std::vector<TextSpan> spans_;
  mutable LayoutKey spansKey_{};
  mutable bool spansValid_ = false;
  mutable TextLayout layout_;
  mutable LayoutKey layoutKey_{};
  mutable bool layoutValid_ = false;
};

}  // namespace engine

/*
 * Parsing is one walk over the text: at a '<' the text up to the next '>' is tried as a tag, and
 * an accepted tag changes the stacks of open styles and leaves no text. The rest is appended a
 * byte at a time in the style those stacks give. Counting and cutting pass over UTF-8 continuation
 * bytes.
 */
#include "engine/ui/RichText.h"

#include <charconv>
#include <utility>

namespace engine {
namespace {

std::optional<Color> NamedColor(std::string_view name) {
  static const std::pair<const char*, Color> kNames[] = {
      {"red", {1, 0, 0, 1}},       {"green", {0, 1, 0, 1}},
      {"blue", {0, 0, 1, 1}},      {"white", {1, 1, 1, 1}},
      {"black", {0, 0, 0, 1}},     {"yellow", {1, 0.92f, 0.016f, 1}},
      {"orange", {1, 0.5f, 0, 1}}, {"purple", {0.63f, 0.13f, 0.94f, 1}},
  };
  for (auto& [n, c] : kNames) {
    if (name == n) return c;
  }
  return Color::Parse(name.starts_with('#') ? name : std::string_view());
}

// Strips one pair of equal quotes; a lone or mismatched quote stays in the value.
std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    return v.substr(1, v.size() - 2);
  }
  return v;
}

std::optional<float> Number(std::string_view v) {
  float f = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), f);
  // The whole text must be the number: "12px" stops at 'p' and gives none.
  if (ec != std::errc() || end != v.data() + v.size() || v.empty()) return std::nullopt;
  return f;
}

// A percentage is of the base size, a signed value is added to the current one: with base 24 and
// current 30, "150%" gives 36 and "+4" gives 34. The sign is cut off first because from_chars
// takes no leading '+'.
std::optional<float> SizeValue(std::string_view v, float base, float current) {
  if (v.empty()) return std::nullopt;
  if (v.back() == '%') {
    auto n = Number(v.substr(0, v.size() - 1));
    return n ? std::optional<float>(base * *n / 100) : std::nullopt;
  }
  if (v.front() == '+' || v.front() == '-') {
    auto n = Number(v.substr(1));
    return n ? std::optional<float>(current + (v.front() == '+' ? *n : -*n)) : std::nullopt;
  }
  return Number(v);
}

class Parser {
 public:
  explicit Parser(const TextStyle& base) : base_(base) {}

  std::vector<TextSpan> Run(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
      size_t close = text[i] == '<' ? text.find('>', i) : std::string_view::npos;
      // A refused tag costs only its '<': in "1 < <b>2" the first try is " <b", which fails, and
      // the scan goes on and still finds <b>.
      if (close != std::string_view::npos && Tag(text.substr(i + 1, close - i - 1))) {
        i = close + 1;
        continue;
      }
      Append(text.substr(i, 1));
      ++i;
    }
    return std::move(spans_);
  }

 private:
  TextStyle Current() const {
    TextStyle s = base_;
    s.bold = base_.bold || bold_ > 0;
    if (!sizes_.empty()) s.size = sizes_.back();
    if (!colors_.empty()) s.color = colors_.back();
    if (!links_.empty()) s.link = links_.back();
    return s;
  }

  void Append(std::string_view piece) {
    TextStyle s = Current();
    // A span begins only when text comes in a new style, so "a<b></b>c" stays one span.
    if (spans_.empty() || !(spans_.back().style == s)) spans_.push_back(TextSpan{"", s});
    spans_.back().text += piece;
  }

  // Applies a known tag; false for text that is no tag of ours.
  bool Tag(std::string_view tag) {
    size_t eq = tag.find('=');
    std::string_view name = tag.substr(0, eq);
    std::string_view value = eq == std::string_view::npos ? "" : Unquote(tag.substr(eq + 1));
    bool hasValue = eq != std::string_view::npos;
    if (name == "b" && !hasValue) return ++bold_, true;
    if (name == "/b" && !hasValue) return Pop(bold_);
    if (name == "color" && hasValue) {
      auto c = NamedColor(value);
      if (!c) return false;
      colors_.push_back(*c);
      return true;
    }
    if (name == "/color" && !hasValue) return PopBack(colors_);
    if (name == "size" && hasValue) {
      // Relative to the enclosing size, so nested tags add up: from 24, two "+4" give 28, then 32.
      auto s = SizeValue(value, base_.size, Current().size);
      if (!s) return false;
      sizes_.push_back(*s);
      return true;
    }
    if (name == "/size" && !hasValue) return PopBack(sizes_);
    if (name == "link" && hasValue) {
      links_.emplace_back(value);
      return true;
    }
    if (name == "/link" && !hasValue) return PopBack(links_);
    return false;
  }

  // A closing tag with nothing open is still taken out of the text, and the depth stays at zero so
  // that a later <b> works.
  static bool Pop(int& depth) {
    if (depth > 0) --depth;
    return true;
  }
  template <class V>
  static bool PopBack(V& stack) {
    if (!stack.empty()) stack.pop_back();
    return true;
  }

  TextStyle base_;
  int bold_ = 0;
  std::vector<float> sizes_;
  std::vector<Color> colors_;
  std::vector<std::string> links_;
  std::vector<TextSpan> spans_;
};

}  // namespace

std::vector<TextSpan> RichText::Parse(std::string_view text, bool rich, const TextStyle& base) {
  if (!rich) {
    if (text.empty()) return {};
    return {TextSpan{std::string(text), base}};
  }
  return Parser(base).Run(text);
}

std::string RichText::Plain(const std::vector<TextSpan>& spans) {
  std::string plain;
  for (auto& s : spans) plain += s.text;
  return plain;
}

size_t RichText::CodePoints(std::string_view utf8) {
  size_t n = 0;
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

// Stops at the first byte of the code point after the last wanted one, so no character is cut:
// "éa" with count 1 gives two bytes. A count past the end gives the whole text.
std::string_view RichText::Prefix(std::string_view utf8, size_t count) {
  size_t i = 0;
  for (; i < utf8.size(); ++i) {
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) {
      if (count == 0) break;
      --count;
    }
  }
  return utf8.substr(0, i);
}

}  // namespace engine

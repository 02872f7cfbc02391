/*
 * Produces JSON text by appending to a growing buffer. Values, keys and opening brackets pass
 * through BeforeValue, which decides on the comma and line break from depth_, first_ and
 * afterKey_. Callers give the structure: each Begin matched by its End, and in an object a Key
 * before each value. Raw output goes through p_, after a Reserve for the bytes to come, and Take
 * hands the text over.
 */
#include "json/Writer.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

#include "json/Error.h"

namespace json {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Bytes copied into a quoted text as they are.
constexpr std::array<bool, 256> MakePlain() {
  std::array<bool, 256> plain{};
  for (int c = 0x20; c < 0x80; ++c) plain[c] = c != '"' && c != '\\';
  return plain;
}
constexpr std::array<bool, 256> kPlain = MakePlain();

// Length of the well-formed UTF-8 sequence at the start of `s`, or 0 when it is not one.
std::size_t Utf8Length(std::string_view s) {
  // The caller must pass at least one byte. Lead bytes 0x80 to 0xC1 and those above 0xF4 start no
  // valid sequence and give 0.
  const auto b0 = static_cast<unsigned char>(s[0]);
  std::size_t n;
  unsigned char lo = 0x80, hi = 0xBF;  // bounds of the second byte
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    n = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    n = 3;
    if (b0 == 0xE0) lo = 0xA0;  // no overlong forms
    if (b0 == 0xED) hi = 0x9F;  // no surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    n = 4;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  if (s.size() < n) return 0;
  const auto b1 = static_cast<unsigned char>(s[1]);
  if (b1 < lo || b1 > hi) return 0;
  for (std::size_t i = 2; i < n; ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80 || b > 0xBF) return 0;
  }
  return n;
}

}  // namespace

void Writer::Grow(std::size_t n) {
  const std::size_t used = buffer_.empty() ? 0 : static_cast<std::size_t>(p_ - buffer_.data());
  // At least doubling the size keeps repeated appends cheap. The resize may move the storage, so
  // both pointers are set again from the saved offset.
  buffer_.resize(std::max(2 * buffer_.size(), used + n + 256));
  p_ = buffer_.data() + used;
  end_ = buffer_.data() + buffer_.size();
}

std::string Writer::Take() {
  buffer_.resize(buffer_.empty() ? 0 : static_cast<std::size_t>(p_ - buffer_.data()));
  p_ = end_ = nullptr;
  return std::move(buffer_);
}

void Writer::Put(std::string_view s) {
  Reserve(s.size());
  std::memcpy(p_, s.data(), s.size());
  p_ += s.size();
}

void Writer::NewLine() {
  const std::size_t blanks = 2 * static_cast<std::size_t>(depth_);
  Reserve(blanks + 1);
  *p_++ = '\n';
  std::memset(p_, ' ', blanks);
  p_ += blanks;
}

// A value after its key needs no separator, and neither does the outermost value. One first_
// serves all levels, since Open sets it and Close clears it: in [[],1] the comma before 1 still
// appears.
void Writer::BeforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (depth_ == 0) return;
  if (!first_) Put(",");
  first_ = false;
  if (indented_) NewLine();
}

void Writer::Open(char bracket) {
  BeforeValue();
  Put(std::string_view(&bracket, 1));
  ++depth_;
  first_ = true;
}

void Writer::Close(char bracket) {
  // first_ still set means nothing was written since Open, so an empty container stays {} or [].
  // The depth drops before the line break to align the bracket with the line that opened it.
  const bool empty = first_;
  --depth_;
  if (indented_ && !empty) NewLine();
  Put(std::string_view(&bracket, 1));
  first_ = false;
}

void Writer::BeginObject() { Open('{'); }

void Writer::EndObject() { Close('}'); }

void Writer::BeginArray() { Open('['); }

void Writer::EndArray() { Close(']'); }

void Writer::Key(std::string_view name) {
  BeforeValue();
  Quoted(name);
  Put(indented_ ? ": " : ":");
  afterKey_ = true;
}

// The text must already carry its quotes and escapes, as Quote returns it; it is copied unchanged.
void Writer::QuotedKey(std::string_view quoted) {
  BeforeValue();
  Put(quoted);
  Put(indented_ ? ": " : ":");
  afterKey_ = true;
}

std::string Writer::Quote(std::string_view text) {
  Writer w(false);
  w.Quoted(text);
  return w.Take();
}

void Writer::Null() {
  BeforeValue();
  Put("null");
}

void Writer::Bool(bool value) {
  BeforeValue();
  Put(value ? "true" : "false");
}

void Writer::Int(std::int64_t value) {
  BeforeValue();
  // to_chars fails when space runs out; the longest 64-bit integer takes 20 characters.
  Reserve(24);
  p_ = std::to_chars(p_, end_, value).ptr;
}

void Writer::UInt(std::uint64_t value) {
  BeforeValue();
  Reserve(24);
  p_ = std::to_chars(p_, end_, value).ptr;
}

// The shortest digits are chosen for F itself: 0.1f gives 0.1, where widening it to double would
// give 0.10000000149011612. 3 becomes 3.0, while 1e+30 has an exponent and stays.
template <class F>
void Writer::Floating(F value) {
  // Checked before BeforeValue, so a refused number leaves no stray comma.
  if (!std::isfinite(value)) throw Error("NaN and infinities have no JSON form");
  BeforeValue();
  Reserve(40);
  char* start = p_;
  p_ = std::to_chars(p_, end_, value).ptr;
  // A whole number keeps a fraction, so it reads back as a floating-point number.
  if (std::string_view(start, static_cast<std::size_t>(p_ - start)).find_first_of(".e") ==
      std::string_view::npos) {
    Put(".0");
  }
}

void Writer::Double(double value) { Floating(value); }

void Writer::Float(float value) { Floating(value); }

void Writer::String(std::string_view text) {
  BeforeValue();
  Quoted(text);
}

void Writer::Quoted(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  const std::size_t n = text.size();
  Reserve(n + 2);
  *p_++ = '"';
  std::size_t i = 0;
  for (;;) {
    const std::size_t run = i;
    while (i < n && kPlain[static_cast<unsigned char>(text[i])]) ++i;
    std::memcpy(p_, text.data() + run, i - run);
    p_ += i - run;
    // Leaves after the copy, so that a final run of plain bytes is not lost.
    if (i == n) break;
    // An escape takes up to six bytes for one: room for it and the rest.
    Reserve(6 + (n - i) + 1);
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      const std::size_t length = Utf8Length(text.substr(i));
      if (length > 0) {
        std::memcpy(p_, text.data() + i, length);
        p_ += length;
        i += length;
        continue;
      }
      // A bad byte becomes U+FFFD and just that byte is skipped, so a truncated E2 82 gives two
      // replacements.
      std::memcpy(p_, kReplacement.data(), kReplacement.size());
      p_ += kReplacement.size();
      ++i;
      continue;
    }
    *p_++ = '\\';
    switch (c) {
      case '"':
        *p_++ = '"';
        break;
      case '\\':
        *p_++ = '\\';
        break;
      case '\b':
        *p_++ = 'b';
        break;
      case '\f':
        *p_++ = 'f';
        break;
      case '\n':
        *p_++ = 'n';
        break;
      case '\r':
        *p_++ = 'r';
        break;
      case '\t':
        *p_++ = 't';
        break;
      default:
        *p_++ = 'u';
        *p_++ = '0';
        *p_++ = '0';
        *p_++ = kHex[c >> 4];
        *p_++ = kHex[c & 15];
    }
    ++i;
  }
  *p_++ = '"';
}

// Recurses through arrays and objects, so stack use grows with the nesting. Nulls are written here
// whatever the null handling.
void Writer::Value(const boost::json::value& value) {
  switch (value.kind()) {
    case boost::json::kind::null:
      Null();
      break;
    case boost::json::kind::bool_:
      Bool(value.get_bool());
      break;
    case boost::json::kind::int64:
      Int(value.get_int64());
      break;
    case boost::json::kind::uint64:
      UInt(value.get_uint64());
      break;
    case boost::json::kind::double_:
      Double(value.get_double());
      break;
    case boost::json::kind::string:
      String(value.get_string());
      break;
    case boost::json::kind::array:
      Value(value.get_array());
      break;
    case boost::json::kind::object:
      Value(value.get_object());
      break;
  }
}

void Writer::Value(const boost::json::array& array) {
  BeginArray();
  for (const auto& element : array) Value(element);
  EndArray();
}

void Writer::Value(const boost::json::object& object) {
  BeginObject();
  for (const auto& member : object) {
    Key(member.key());
    Value(member.value());
  }
  EndObject();
}

}  // namespace json

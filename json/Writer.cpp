#include "json/Writer.h"

#include <charconv>
#include <cmath>

#include "json/Error.h"

namespace json {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the well-formed UTF-8 sequence at the start of `s`, or 0 when it is not one.
std::size_t Utf8Length(std::string_view s) {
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

void Writer::NewLine() {
  out_ += '\n';
  out_.append(2 * empty_.size(), ' ');
}

void Writer::BeforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (empty_.empty()) return;
  if (!empty_.back()) out_ += ',';
  empty_.back() = false;
  if (indented_) NewLine();
}

void Writer::Close(char bracket) {
  const bool wasEmpty = empty_.back();
  empty_.pop_back();
  if (indented_ && !wasEmpty) NewLine();
  out_ += bracket;
}

void Writer::BeginObject() {
  BeforeValue();
  out_ += '{';
  empty_.push_back(true);
}

void Writer::EndObject() { Close('}'); }

void Writer::BeginArray() {
  BeforeValue();
  out_ += '[';
  empty_.push_back(true);
}

void Writer::EndArray() { Close(']'); }

void Writer::Key(std::string_view name) {
  BeforeValue();
  Quoted(name);
  out_ += indented_ ? ": " : ":";
  afterKey_ = true;
}

void Writer::Null() {
  BeforeValue();
  out_ += "null";
}

void Writer::Bool(bool value) {
  BeforeValue();
  out_ += value ? "true" : "false";
}

void Writer::Int(std::int64_t value) {
  BeforeValue();
  char buf[24];
  out_.append(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
}

void Writer::UInt(std::uint64_t value) {
  BeforeValue();
  char buf[24];
  out_.append(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
}

template <class F>
void Writer::Floating(F value) {
  if (!std::isfinite(value)) throw Error("NaN and infinities have no JSON form");
  BeforeValue();
  char buf[32];
  const char* end = std::to_chars(buf, buf + sizeof buf, value).ptr;
  const std::string_view text(buf, static_cast<std::size_t>(end - buf));
  out_ += text;
  // A whole number keeps a fraction, so it reads back as a floating-point number.
  if (text.find_first_of(".e") == std::string_view::npos) out_ += ".0";
}

void Writer::Double(double value) { Floating(value); }

void Writer::Float(float value) { Floating(value); }

void Writer::String(std::string_view text) {
  BeforeValue();
  Quoted(text);
}

void Writer::Quoted(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out_ += '"';
  std::size_t run = 0;  // start of the bytes not yet copied
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c != '"' && c != '\\' && c < 0x80) {
      ++i;
      continue;
    }
    std::size_t n = 1;
    if (c >= 0x80) {
      n = Utf8Length(text.substr(i));
      if (n > 0) {
        i += n;
        continue;
      }
      n = 1;
    }
    out_.append(text.data() + run, i - run);
    switch (c) {
      case '"':
        out_ += "\\\"";
        break;
      case '\\':
        out_ += "\\\\";
        break;
      case '\b':
        out_ += "\\b";
        break;
      case '\f':
        out_ += "\\f";
        break;
      case '\n':
        out_ += "\\n";
        break;
      case '\r':
        out_ += "\\r";
        break;
      case '\t':
        out_ += "\\t";
        break;
      default:
        if (c < 0x20) {
          const char esc[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
          out_.append(esc, sizeof esc);
        } else {
          out_ += kReplacement;
        }
    }
    i += n;
    run = i;
  }
  out_.append(text.data() + run, text.size() - run);
  out_ += '"';
}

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

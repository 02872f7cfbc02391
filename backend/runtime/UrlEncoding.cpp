/*
 * All three encoders run one byte-wise loop and differ only in which bytes they keep and whether a
 * blank becomes a plus. Multi-byte characters are escaped byte by byte.
 */
#include "backend/runtime/UrlEncoding.h"

namespace backend::runtime {
namespace {

bool IsAlnum(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

template <class Keep>
std::string Escape(std::string_view text, Keep keep, bool blankAsPlus) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    // Unsigned keeps the shift below within 0 to 15: byte 0xC3 becomes "%C3".
    auto c = static_cast<unsigned char>(ch);
    if (keep(c)) {
      out += ch;
    } else if (blankAsPlus && c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

bool Unreserved(unsigned char c) {
  return IsAlnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

}  // namespace

std::string UrlEncoding::EscapeDataString(std::string_view text) {
  return Escape(text, Unreserved, false);
}

std::string UrlEncoding::UrlEncode(std::string_view text) {
  // Unlike the unreserved set, this one keeps "!*()" and escapes "~" as "%7E".
  auto keep = [](unsigned char c) {
    return IsAlnum(c) || c == '-' || c == '_' || c == '.' || c == '!' || c == '*' || c == '(' ||
           c == ')';
  };
  return Escape(text, keep, true);
}

std::string UrlEncoding::FormEncode(std::string_view text) {
  // "a b+c" becomes "a+b%2Bc": a literal plus is escaped, so it stays distinct from a blank.
  return Escape(text, Unreserved, true);
}

}  // namespace backend::runtime

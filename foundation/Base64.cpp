/*
 * Converts bytes to Base64 text and back, three bytes to four characters of six bits each. The
 * standard pair does the bit work; the URL pair only swaps characters and padding around it. All
 * malformed input ends in the same Base64Error, and no partial result is returned.
 */
#include "foundation/Base64.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>

#include "foundation/ProtectedTextErrors.h"

namespace Tarvo::TarvoLibs::Utils {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t kInvalid = 0xFF;

// Inverts the alphabet at compile time. Real values stop at 63, so kInvalid cannot clash with one,
// and "=" stays invalid, which is how padding in the wrong place is caught.
constexpr std::array<std::uint8_t, 256> MakeDecodeTable() {
  std::array<std::uint8_t, 256> table{};
  table.fill(kInvalid);
  for (std::uint8_t i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = i;
  return table;
}

constexpr std::array<std::uint8_t, 256> kDecode = MakeDecodeTable();

[[noreturn]] void Malformed() { throw Base64Error("The input is not a valid Base-64 string"); }

}  // namespace

std::string Base64::Encode(std::string_view bytes) {
  std::string out;
  // Four characters for each begun group of three bytes: 4 bytes give (4 + 2) / 3 * 4 = 8.
  out.resize((bytes.size() + 2) / 3 * 4);
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  char* o = out.data();
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t n = (in[i] << 16) | (in[i + 1] << 8) | in[i + 2];
    *o++ = kAlphabet[n >> 18];
    *o++ = kAlphabet[(n >> 12) & 63];
    *o++ = kAlphabet[(n >> 6) & 63];
    *o++ = kAlphabet[n & 63];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    // Missing bytes count as zero bits. The single byte "M" (77) splits into 19 and 16, giving
    // "TQ==".
    const std::uint32_t n = (in[i] << 16) | (rest == 2 ? in[i + 1] << 8 : 0);
    *o++ = kAlphabet[n >> 18];
    *o++ = kAlphabet[(n >> 12) & 63];
    *o++ = rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
    *o++ = '=';
  }
  return out;
}

namespace {

bool IsAsciiSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

std::string Base64::Decode(std::string_view text) {
  // A hand edit or a copy tool adds line breaks; they carry nothing, as for the platform's reader.
  if (std::any_of(text.begin(), text.end(), IsAsciiSpace)) {
    std::string compact;
    compact.reserve(text.size());
    std::copy_if(text.begin(), text.end(), std::back_inserter(compact),
                 [](char c) { return !IsAsciiSpace(c); });
    // The compact copy has no whitespace left, so this recursion goes one level deep.
    return Decode(compact);
  }
  if (text.size() % 4 != 0) Malformed();
  std::size_t padding = 0;
  // The length is a nonzero multiple of four here, so the second-to-last character exists.
  if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
  std::string out;
  // Exact size, so the writes below need no bounds check: "TQ==" gives 4 / 4 * 3 - 2 = 1 byte.
  out.resize(text.size() / 4 * 3 - padding);
  char* o = out.data();
  const std::size_t whole = padding > 0 ? text.size() - 4 : text.size();  // unpadded quads
  std::size_t i = 0;
  for (; i < whole; i += 4) {
    std::uint32_t n = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const std::uint8_t d = kDecode[static_cast<unsigned char>(text[i + k])];
      if (d == kInvalid) Malformed();
      n = (n << 6) | d;
    }
    *o++ = static_cast<char>(n >> 16);
    *o++ = static_cast<char>((n >> 8) & 0xFF);
    *o++ = static_cast<char>(n & 0xFF);
  }
  if (padding > 0) {
    // The last quad: two or three characters of the alphabet, then the padding.
    std::uint32_t n = 0;
    for (std::size_t k = 0; k < 4 - padding; ++k) {
      const std::uint8_t d = kDecode[static_cast<unsigned char>(text[i + k])];
      if (d == kInvalid) Malformed();
      // The shifts are 18, 12 and 6, the places the characters have in a full quad. For "TQ==", 19
      // and 16 put 77 back in the top byte.
      n |= static_cast<std::uint32_t>(d) << (18 - 6 * k);
    }
    *o++ = static_cast<char>(n >> 16);
    if (padding == 1) *o++ = static_cast<char>((n >> 8) & 0xFF);
  }
  return out;
}

std::string Base64::EncodeUrl(std::string_view bytes) {
  std::string text = Encode(bytes);
  while (!text.empty() && text.back() == '=') text.pop_back();
  for (char& c : text) {
    if (c == '+') c = '-';
    if (c == '/') c = '_';
  }
  return text;
}

std::string Base64::DecodeUrl(std::string_view text) {
  std::string standard(text);
  for (char& c : standard) {
    if (c == '-') {
      c = '+';
    } else if (c == '_') {
      // The standard "+" and "/" are refused below, so only the URL alphabet gets through.
      c = '/';
    } else if (c == '+' || c == '/') {
      Malformed();
    }
  }
  // Restores the dropped padding: 6 characters get two "=", 8 get none. A length of 5 would get
  // three, and Decode rejects the first of them as a character outside the alphabet.
  if (standard.find('=') == std::string::npos) standard.append((4 - standard.size() % 4) % 4, '=');
  return Decode(standard);
}

}  // namespace Tarvo::TarvoLibs::Utils

/*
 * Creates, reads and writes GUIDs over a 16-byte value. Parse relies on TryParse and only turns
 * its empty result into an error.
 */
#include "backend/runtime/Guid.h"

#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid_io.hpp>
#include <cctype>

#include "backend/runtime/Errors.h"

namespace backend::runtime {

Guid Guid::NewGuid() {
  // One generator per thread needs no lock and is set up once, not on every call.
  thread_local boost::uuids::random_generator generator;
  Guid g;
  g.value_ = generator();
  return g;
}

std::optional<Guid> Guid::TryParse(std::string_view text) {
  if (text.size() != 36) return std::nullopt;
  Guid g;
  // Counts hexadecimal digits apart from the text position, since hyphens fill no byte.
  size_t digit = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != '-') return std::nullopt;
      continue;
    }
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    int v = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
    auto& byte = g.value_.data[digit / 2];
    // The first digit of a pair sets the high half and the second is merged in: "a7" gives 0xa0,
    // then 0xa7.
    byte = static_cast<uint8_t>(digit % 2 == 0 ? v << 4 : byte | v);
    ++digit;
  }
  return g;
}

Guid Guid::Parse(std::string_view text) {
  if (auto g = TryParse(text)) return *g;
  throw FormatError("'" + std::string(text) + "' is not a GUID.");
}

std::string Guid::ToString() const { return boost::uuids::to_string(value_); }

}  // namespace backend::runtime

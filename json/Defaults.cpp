/*
 * Keeps the defaults as one atomic word: Install packs the settings and stores them, Current loads
 * and unpacks them, and Resolve fills whatever a call leaves unset from there, then from the
 * EffectiveSettings initialisers. Pack and Unpack must use the same shift for each field.
 */
#include "json/Defaults.h"

#include <atomic>

namespace json {
namespace {

// The four optional fields packed into one word (two bits each, 0 = unset), so that a reader
// never sees half of an update.
std::atomic<std::uint32_t> packed{0};

template <class E>
std::uint32_t Bits(const std::optional<E>& field, int shift) {
  return field ? static_cast<std::uint32_t>(*field) << shift : 0;
}

template <class E>
std::optional<E> Field(std::uint32_t word, int shift) {
  // Two bits hold the values 1 to 3, so an enumeration that gained a fourth enumerator would spill
  // into its neighbour's bits.
  const std::uint32_t bits = (word >> shift) & 3u;
  if (bits == 0) return std::nullopt;
  return static_cast<E>(bits);
}

// kCamelCase with NullHandling::kIgnore packs as 2 | 2 << 2 = 10.
std::uint32_t Pack(const Settings& s) {
  return Bits(s.naming, 0) | Bits(s.nulls, 2) | Bits(s.unknownMembers, 4) | Bits(s.formatting, 6);
}

Settings Unpack(std::uint32_t word) {
  return {Field<NamingPolicy>(word, 0), Field<NullHandling>(word, 2),
          Field<UnknownMembers>(word, 4), Field<Formatting>(word, 6)};
}

}  // namespace

void Defaults::Install(const Settings& settings) {
  packed.store(Pack(settings), std::memory_order_release);
}

void Defaults::Clear() { packed.store(0, std::memory_order_release); }

Settings Defaults::Current() { return Unpack(packed.load(std::memory_order_acquire)); }

EffectiveSettings Defaults::Resolve(const Settings& call) {
  const Settings s = call.Over(Current());
  const EffectiveSettings own;
  return {s.naming.value_or(own.naming), s.nulls.value_or(own.nulls),
          s.unknownMembers.value_or(own.unknownMembers), s.formatting.value_or(own.formatting)};
}

}  // namespace json

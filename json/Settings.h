// Settings of one serialisation call. Every field is optional: a field left unset falls through
// to the process-wide defaults (json::Defaults) and then to the serializer's own choice, so
// settings given for a call replace only what they set. Plain value type: any thread may use it.
#pragma once

#include <cstdint>
#include <optional>

namespace json {

// How member names without an explicit JSON name are written and matched.
enum class NamingPolicy : std::uint8_t {
  kDeclared = 1,  // as declared in the record (the serializer's own choice)
  kCamelCase,     // leading capitals lower-cased: "VendorAdId" -> "vendorAdId", "URLValue" ->
                  // "urlValue"
  kSnakeCase,     // "AccessToken" -> "access_token"
};

// What a member holding none (an empty optional or pointer, a null token) does.
enum class NullHandling : std::uint8_t {
  kInclude = 1,  // written as null; a null in the input resets the member (the serializer's own)
  kIgnore,       // left out when writing; a null in the input leaves the member unchanged
};

// What a JSON member that the record does not declare does when reading.
enum class UnknownMembers : std::uint8_t {
  kIgnore = 1,  // skipped (the serializer's own choice)
  kError,       // fails the read
};

enum class Formatting : std::uint8_t {
  kCompact = 1,  // no blanks, no line breaks (the serializer's own choice)
  kIndented,     // one member or element per line, two blanks per level, line feeds
};

struct Settings {
  std::optional<NamingPolicy> naming = std::nullopt;
  std::optional<NullHandling> nulls = std::nullopt;
  std::optional<UnknownMembers> unknownMembers = std::nullopt;
  std::optional<Formatting> formatting = std::nullopt;

  // These settings laid over `base`: each field set here replaces the one of `base`.
  Settings Over(const Settings& base) const {
    return {naming ? naming : base.naming, nulls ? nulls : base.nulls,
            unknownMembers ? unknownMembers : base.unknownMembers,
            formatting ? formatting : base.formatting};
  }

  bool operator==(const Settings&) const = default;
};

// Settings with every field decided, as one call applies them.
struct EffectiveSettings {
  NamingPolicy naming = NamingPolicy::kDeclared;
  NullHandling nulls = NullHandling::kInclude;
  UnknownMembers unknownMembers = UnknownMembers::kIgnore;
  Formatting formatting = Formatting::kCompact;
};

}  // namespace json

// A GUID: 128 bits written as 32 lower-case hexadecimal digits in groups of 8, 4, 4, 4 and 12
// joined by hyphens. The empty GUID is all zeros. Models, query values and multipart boundaries use
// it, and the JSON binding reads and writes it as that text. A plain value: any thread may use it;
// `NewGuid` draws from a generator of the calling thread.
#pragma once

#include <boost/uuid/uuid.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "json/Codec.h"
#include "json/Error.h"

namespace backend::runtime {

class Guid {
 public:
  Guid() = default;

  static Guid NewGuid();
  // The 36-character form, letters in either case; FormatError for any other text.
  static Guid Parse(std::string_view text);
  static std::optional<Guid> TryParse(std::string_view text);

  std::string ToString() const;
  bool IsEmpty() const { return value_.is_nil(); }

  bool operator==(const Guid& other) const { return value_ == other.value_; }

 private:
  boost::uuids::uuid value_{};
};

}  // namespace backend::runtime

template <>
struct json::Codec<backend::runtime::Guid> {
  static json::Value ToJson(const backend::runtime::Guid& g) { return json::Value(g.ToString()); }
  static backend::runtime::Guid FromJson(const json::Value& v) {
    std::optional<backend::runtime::Guid> g;
    if (v.is_string()) g = backend::runtime::Guid::TryParse(v.get_string());
    if (!g) throw json::Error("expected a GUID text");
    return *g;
  }
};

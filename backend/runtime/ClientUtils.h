// Parameter and header helpers of a service package: the wire texts of parameter values (dates by
// the configuration's pattern, booleans in lower case, collections joined with ",", enumerations by
// their wire texts, numbers in the invariant culture), query entries, the choice of "Content-Type"
// and "Accept", the JSON media-type test and the file-name cleaner. Static and stateless apart from
// reading the package's global configuration: any thread may call.
#pragma once

#include <boost/describe/enum_to_string.hpp>
#include <boost/describe/enumerators.hpp>
#include <cctype>
#include <charconv>
#include <chrono>
#include <istream>
#include <iterator>
#include <memory>
#include <optional>
#include <ranges>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "backend/runtime/DateTimeOffset.h"
#include "backend/runtime/GlobalConfiguration.h"
#include "backend/runtime/Guid.h"
#include "backend/runtime/Multimap.h"
#include "backend/runtime/TextPatterns.h"
#include "json/Enum.h"
#include "json/Serializer.h"

namespace backend::runtime {

namespace detail {
template <class T>
struct IsOptionalValue : std::false_type {};
template <class T>
struct IsOptionalValue<std::optional<T>> : std::true_type {};
template <class T>
struct IsSmartPointer : std::false_type {};
template <class T>
struct IsSmartPointer<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsSmartPointer<std::unique_ptr<T>> : std::true_type {};
template <class T>
struct IsPair : std::false_type {};
template <class A, class B>
struct IsPair<std::pair<A, B>> : std::true_type {};
template <class T>
struct IsSysTime : std::false_type {};
template <class D>
struct IsSysTime<std::chrono::sys_time<D>> : std::true_type {};

template <class T>
concept TextLike = std::is_convertible_v<const T&, std::string_view>;
template <class T>
concept MapLike = requires {
  typename T::key_type;
  typename T::mapped_type;
}
&&std::ranges::range<T>;
template <class T>
concept Collection = std::ranges::range<T> && !TextLike<T>;

// The wire text of an enumeration value: its declared wire text, else its member name, else its
// number.
template <class E>
std::string EnumText(E value) {
  if constexpr (requires { JsonEnum(E{}); }) {
    auto spec = JsonEnum(E{});
    if (spec.style == json::EnumStyle::kWireTexts) {
      for (const auto& [member, text] : spec.texts)
        if (member == value) return std::string(text);
    }
  }
  if constexpr (boost::describe::has_describe_enumerators<E>::value) {
    if (const char* name = boost::describe::enum_to_string(value, nullptr)) return name;
  }
  return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}
}  // namespace detail

template <class Package>
class ClientUtils {
 public:
  using ConfigurationPtr = ReadableConfigurationPtr<Package>;

  // The text after the last slash or backslash; the whole name when it holds neither.
  static std::string SanitizeFilename(const std::string& filename) {
    return TextPatterns::SanitizeFilename(filename);
  }

  // Query entries of one value: one per element for a collection with "multi", one per entry of
  // a dictionary (under "name[key]" with "deepObject", else under the key), one under `name`
  // otherwise.
  template <class T>
  static TextMultimap ParameterToMultiMap(const std::string& collectionFormat,
                                          const std::string& name, const T& value) {
    TextMultimap parameters;
    if constexpr (detail::Collection<T>) {
      if (collectionFormat == "multi") {
        for (const auto& element : value) parameters.Add(name, ParameterToString(element));
        return parameters;
      }
    }
    if constexpr (detail::MapLike<T>) {
      for (const auto& [key, item] : value) {
        std::string keyText = ParameterToString(key);
        parameters.Add(collectionFormat == "deepObject" ? name + "[" + keyText + "]" : keyText,
                       ParameterToString(item));
      }
    } else {
      parameters.Add(name, ParameterToString(value));
    }
    return parameters;
  }

  // The text of a parameter value; none gives the empty text.
  template <class T>
  static std::string ParameterToString(const T& obj,
                                       const ConfigurationPtr& configuration = nullptr) {
    if constexpr (std::is_null_pointer_v<T>) {
      return {};
    } else if constexpr (detail::TextLike<T>) {
      return std::string(std::string_view(obj));
    } else if constexpr (detail::IsOptionalValue<T>::value || detail::IsSmartPointer<T>::value ||
                         std::is_pointer_v<T>) {
      return obj ? ParameterToString(*obj, configuration) : std::string();
    } else if constexpr (detail::IsSysTime<T>::value) {
      auto utc = std::chrono::time_point_cast<Ticks>(obj);
      return DateTimeFormat::FormatUtc(utc, DatePattern(configuration));
    } else if constexpr (std::is_same_v<T, DateTimeOffset>) {
      return obj.ToString(DatePattern(configuration));
    } else if constexpr (std::is_same_v<T, bool>) {
      return obj ? "true" : "false";
    } else if constexpr (detail::Collection<T>) {
      std::string joined;
      bool first = true;
      for (const auto& element : obj) {
        if (!first) joined += ',';
        first = false;
        joined += ParameterToString(element, configuration);
      }
      return joined;
    } else if constexpr (detail::IsPair<T>::value) {
      return "[" + ParameterToString(obj.first, configuration) + ", " +
             ParameterToString(obj.second, configuration) + "]";
    } else if constexpr (std::is_enum_v<T>) {
      return detail::EnumText(obj);
    } else if constexpr (std::is_same_v<T, Guid>) {
      return obj.ToString();
    } else if constexpr (std::is_integral_v<T>) {
      return std::to_string(obj);
    } else if constexpr (std::is_floating_point_v<T>) {
      char buffer[64];
      auto result = std::to_chars(buffer, buffer + sizeof buffer, obj);
      return std::string(buffer, result.ptr);
    } else {
      std::ostringstream out;
      out << obj;
      return out.str();
    }
  }

  // JSON text under the process-wide defaults alone; none for none.
  template <class T>
  static std::optional<std::string> Serialize(const T& obj) {
    if constexpr (std::is_null_pointer_v<T>) {
      return std::nullopt;
    } else {
      if constexpr (detail::IsOptionalValue<T>::value || detail::IsSmartPointer<T>::value) {
        if (!obj) return std::nullopt;
      }
      return json::Serializer::Write(obj);
    }
  }

  // Standard Base64 (RFC 4648, section 4) of the UTF-8 text, without line breaks.
  static std::string Base64Encode(const std::string& text) {
    static const char* kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < text.size(); i += 3) {
      unsigned v = (static_cast<unsigned char>(text[i]) << 16) |
                   (static_cast<unsigned char>(text[i + 1]) << 8) |
                   static_cast<unsigned char>(text[i + 2]);
      for (int shift = 18; shift >= 0; shift -= 6) out += kAlphabet[(v >> shift) & 63];
    }
    if (size_t rest = text.size() - i; rest > 0) {
      unsigned v = static_cast<unsigned char>(text[i]) << 16;
      if (rest == 2) v |= static_cast<unsigned char>(text[i + 1]) << 8;
      out += kAlphabet[(v >> 18) & 63];
      out += kAlphabet[(v >> 12) & 63];
      out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
      out += '=';
    }
    return out;
  }

  // The rest of the stream, from its current position.
  static std::vector<uint8_t> ReadAsBytes(std::istream& inputStream) {
    std::vector<uint8_t> bytes;
    char buffer[81920];
    while (inputStream.read(buffer, sizeof buffer) || inputStream.gcount() > 0) {
      bytes.insert(bytes.end(), buffer, buffer + inputStream.gcount());
    }
    if (inputStream.bad()) throw std::ios_base::failure("The stream could not be read.");
    return bytes;
  }

  // None for an empty list; else the first JSON media type; else the first entry.
  static std::optional<std::string> SelectHeaderContentType(
      const std::vector<std::string>& contentTypes) {
    if (contentTypes.empty()) return std::nullopt;
    for (const auto& type : contentTypes)
      if (IsJsonMime(type)) return type;
    return contentTypes.front();
  }

  // None for an empty list; "application/json" when listed (in any letter case); else all
  // entries joined with ",".
  static std::optional<std::string> SelectHeaderAccept(const std::vector<std::string>& accepts) {
    if (accepts.empty()) return std::nullopt;
    for (const auto& accept : accepts)
      if (EqualsIgnoreCase(accept, "application/json")) return std::string("application/json");
    std::string joined;
    for (const auto& accept : accepts) joined += (joined.empty() ? "" : ",") + accept;
    return joined;
  }

  static bool IsJsonMime(const std::optional<std::string>& mime) {
    if (!mime || mime->find_first_not_of(" \t\r\n\v\f") == std::string::npos) return false;
    return TextPatterns::MatchesJsonMime(*mime) || *mime == "application/json-patch+json";
  }

 private:
  static std::string DatePattern(const ConfigurationPtr& configuration) {
    ConfigurationPtr source =
        configuration ? configuration : GlobalConfiguration<Package>::Instance();
    std::optional<std::string> pattern = source ? source->DateTimeFormat() : std::nullopt;
    return pattern.value_or("o");
  }

  static bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
             return std::tolower(static_cast<unsigned char>(x)) ==
                    std::tolower(static_cast<unsigned char>(y));
           });
  }
};

}  // namespace backend::runtime

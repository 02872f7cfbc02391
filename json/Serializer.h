// The JSON serializer of the game and the backend: reads and writes any described record, list,
// map, enumeration, optional, token or plain value as JSON text, under the settings of the call
// laid over the process-wide defaults (json::Defaults), which are consulted at every call.
// Static and stateless: any thread may call it, several at a time.
//
//   struct Item { std::string name; int count = 1; std::vector<int> tags; };
//   BOOST_DESCRIBE_STRUCT(Item, (), (name, count, tags))
//
//   std::string text = json::Serializer::Write(item);            // {"name":"a","count":1,...}
//   Item read = json::Serializer::Read<Item>(R"({"NAME":"b"})");  // count 0: absent is zero
//   json::Serializer::Populate(R"({"tags":[4]})", read);          // tags appended, rest kept
//   json::Serializer::Write(item, {.naming = json::NamingPolicy::kSnakeCase});
//
// Reading: member names match regardless of letter case; unknown members are skipped (or fail,
// with UnknownMembers::kError); a member that the text omits takes its zero value (0, false,
// none, empty), not the initial value the record has in code; a null resets a member to none or
// empty (NullHandling::kInclude), or leaves it unchanged (kIgnore); a null for a value type
// (number, truth value, enumeration, codec type) fails, unless kIgnore skips it. Every failure
// raises json::Error (ParseError for malformed text, RequiredMemberError for a model's missing
// member) naming the place in the document.
//
// Writing: members in description order, named as declared, in camelCase or in snake_case
// (explicit JSON names and map keys are never renamed); members holding none written as null or
// left out by NullHandling, while none elements of lists are always written as null; doubles
// shortest-round-trip, NaN and infinities refused.
#pragma once

#include <algorithm>
#include <boost/json/monotonic_resource.hpp>
#include <string>
#include <string_view>

#include "json/Binder.h"
#include "json/Defaults.h"

namespace json {

class Serializer {
 public:
  template <class T>
  static std::string Write(const T& value, const Settings& settings = {}) {
    const EffectiveSettings s = Defaults::Resolve(settings);
    Writer writer(s.formatting == Formatting::kIndented);
    detail::Context context(s);
    detail::Write(writer, value, context);
    return writer.Take();
  }

  // A new T made from `text`: a JSON null gives none for an optional or pointer T.
  template <class T>
  static T Read(std::string_view text, const Settings& settings = {}) {
    const ParsedText parsed(text);
    return FromValue<T>(parsed.value, settings);
  }

  // Fills the existing `target` from `text`: records and maps in place, lists appended, arrays
  // (json::Array) replaced, members the text omits kept. A failure inside the document leaves
  // the members read before it filled.
  template <class T>
  static void Populate(std::string_view text, T& target, const Settings& settings = {}) {
    const ParsedText parsed(text);
    PopulateFrom(parsed.value, target, settings);
  }

  template <class T>
  static T FromValue(const Value& value, const Settings& settings = {}) {
    detail::Context context(Defaults::Resolve(settings));
    T result = detail::Fresh::Make<T>();
    detail::Zero(result);
    detail::ReadElement(value, result, context);
    return result;
  }

  template <class T>
  static void PopulateFrom(const Value& value, T& target, const Settings& settings = {}) {
    detail::Context context(Defaults::Resolve(settings));
    if (value.is_null()) context.Fail("cannot fill an object from null");
    detail::Read(value, target, context, true);
  }

  // Whether `value` holds none: an empty optional or pointer, or a null token.
  template <class T>
  static bool IsNone(const T& value) {
    return detail::IsNone(value);
  }

  // The parsed document, for callers that keep JSON as tokens.
  static Value Parse(std::string_view text);

 private:
  static Value ParseInto(std::string_view text, boost::json::storage_ptr storage);

  // A document parsed into a scratch arena that lives as long as this object; what the binder
  // keeps of it is copied into the target's own storage.
  class ParsedText {
   public:
    // A document takes about twice its text in memory: one block mostly holds it.
    explicit ParsedText(std::string_view text)
        : arena_(std::max<std::size_t>(1024, 2 * text.size())), value(ParseInto(text, &arena_)) {}

   private:
    boost::json::monotonic_resource arena_;

   public:
    const Value value;
  };
};

}  // namespace json

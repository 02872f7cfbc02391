// Extension point for value types that the binding does not know (a GUID, a date-time with its
// offset): specialise json::Codec<T> with two static functions, and T is read and written
// wherever it appears (members, lists, maps, optional). Such a type counts as a value type: a
// null fails, a required member that is absent fails with the reader's error.
//
//   template <>
//   struct json::Codec<Guid> {
//     static json::Value ToJson(const Guid& g) { return json::Value(g.ToString()); }
//     static Guid FromJson(const json::Value& v) {  // raise json::Error on bad input
//       if (!v.is_string()) throw json::Error("expected a GUID text");
//       return Guid::Parse(v.get_string());
//     }
//   };
//
// The functions may run on any thread; they must keep no state.
#pragma once

#include "json/Value.h"

namespace json {

template <class T>
struct Codec;

}  // namespace json

// Names of the JSON document types of Boost.JSON as the binding uses them: a member of type
// json::Value holds any JSON value as parsed (a token) and converts on use
// (Serializer::FromValue); json::Object keeps the members of a JSON object in their order.
// Values are plain data: one thread at a time per value.
#pragma once

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

namespace json {

using Value = boost::json::value;
using Object = boost::json::object;
using ValueList = boost::json::array;

}  // namespace json

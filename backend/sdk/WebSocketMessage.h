// A message of the tournament websocket, whose address the SDK builds: a type and a JSON object.
// Plain data: one thread at a time.
#pragma once

#include <boost/describe/class.hpp>
#include <optional>
#include <string>

#include "json/Value.h"

namespace Tarvo::TarvoApiClient {

struct WebSocketMessage {
  std::optional<std::string> Type;
  std::optional<json::Object> Content;
};
BOOST_DESCRIBE_STRUCT(WebSocketMessage, (), (Type, Content))

}  // namespace Tarvo::TarvoApiClient

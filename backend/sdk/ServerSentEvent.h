// The envelope of every data line of the tournament notification stream: an identifier, the
// sender's time stamp, the channel that routes it and the payload, a complete JSON document
// carried as a JSON string. JSON names are the camelCase forms under the SDK's defaults. Plain
// data: one thread at a time.
#pragma once

#include <boost/describe/class.hpp>
#include <cstdint>
#include <optional>
#include <string>

namespace Tarvo::TarvoApiClient {

struct ServerSentEvent {
  int32_t Id = 0;
  int64_t Timestamp = 0;
  std::optional<std::string> Channel;
  std::optional<std::string> Message;
};
BOOST_DESCRIBE_STRUCT(ServerSentEvent, (), (Id, Timestamp, Channel, Message))

}  // namespace Tarvo::TarvoApiClient

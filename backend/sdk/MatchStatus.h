// The state of a tournament match in the notification stream: a number on the wire; a reader also
// takes the member's name.
#pragma once

#include <boost/describe/enum.hpp>

namespace Tarvo::TarvoApiClient {

enum class MatchStatus { PENDING = 0, STARTED = 1, FINISHED = 2 };
BOOST_DESCRIBE_ENUM(MatchStatus, PENDING, STARTED, FINISHED)

}  // namespace Tarvo::TarvoApiClient

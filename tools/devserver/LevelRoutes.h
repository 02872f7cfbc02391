// The stand-in level-progress service: records of finished levels for the token's user, as a
// whole progress record or as a level number alone. Handlers run on worker threads and take the
// backend's lock.
#pragma once

#include "tools/devserver/Backend.h"
#include "tools/devserver/Router.h"

namespace devserver {

void AddLevelRoutes(Router& router, Backend& backend);

}  // namespace devserver

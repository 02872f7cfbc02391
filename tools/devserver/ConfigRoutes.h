// The stand-in game-configuration service: the tagged settings sets of the Store, one by tag, all
// as a map from tag to settings, or all as a list. Handlers run on worker threads and take the
// backend's lock.
#pragma once

#include "tools/devserver/Backend.h"
#include "tools/devserver/Router.h"

namespace devserver {

void AddConfigRoutes(Router& router, Backend& backend);

}  // namespace devserver

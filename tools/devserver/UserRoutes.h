// The stand-in user service: creating the anonymous user of a device (with its identity-server
// account, named by the device identifier with that identifier as password), reading and
// updating the user and its profile, and the user's key-value wallet. Handlers run on worker
// threads and take the backend's lock.
#pragma once

#include "tools/devserver/Backend.h"
#include "tools/devserver/Router.h"

namespace devserver {

void AddUserRoutes(Router& router, Backend& backend);

}  // namespace devserver

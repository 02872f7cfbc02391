// The stand-in activity service: named records with a free data text, kept for the token's user
// or, without a token, for a device identifier. Handlers run on worker threads and take the
// backend's lock.
#pragma once

#include "tools/devserver/Backend.h"
#include "tools/devserver/Router.h"

namespace devserver {

void AddActivityRoutes(Router& router, Backend& backend);

}  // namespace devserver

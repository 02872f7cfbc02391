// The stand-in identity server: the token endpoint of one realm with the password and
// refresh-token grants, issuing signed access and refresh tokens for the accounts the user
// service makes, and the test of an access token that the services' bearer check uses. Handlers
// run on worker threads and take the backend's lock.
#pragma once

#include <string>
#include <string_view>

#include "tools/devserver/Backend.h"
#include "tools/devserver/Router.h"

namespace devserver {

void AddIdentityRoutes(Router& router, Backend& backend);

// The user of an access token signed here, of type "Bearer", not expired on the server's clock,
// whose user exists; empty otherwise. Takes the backend's lock.
std::string AuthenticateBearer(Backend& backend, std::string_view token);

}  // namespace devserver

// The stand-in server's control routes under "/_devserver/", a prefix no client of the backend
// uses: a person playing the game's failure paths by hand injects faults per operation, changes
// token lifetimes, expires or revokes tokens, and writes to or ends the notification streams
// with curl. Handlers run on the HTTP server's threads and only call the server's own methods;
// the server outlives its routes.
#pragma once

#include <httplib.h>

namespace devserver {

class DevServer;

void AddControlRoutes(httplib::Server& http, DevServer& server);

}  // namespace devserver

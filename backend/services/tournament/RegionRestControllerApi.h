// The region endpoint of the tournament service: the list of the service's regions.
// VANTORA_API_ENDPOINT declares `RegionRestControllerApi` with its interfaces
// `IRegionRestControllerApiSync`, `IRegionRestControllerApiAsync` and `IRegionRestControllerApi`,
// built on ApiEndpoint (its constructors, accessors, threading and ownership); its one operation
// sends neither the game identifier nor a bearer token.
#pragma once

#include <string>
#include <vector>

#include "backend/runtime/packages/TournamentPackage.h"
#include "backend/services/common/EndpointForms.h"

namespace Tarvo::BTournamentApi::Api {

// clang-format off
#define VANTORA_REGION_REST_CONTROLLER_API(OP)                                               \
  OP(Regions, std::vector<std::string>, (), ())
// clang-format on

VANTORA_API_ENDPOINT(RegionRestControllerApi, VANTORA_REGION_REST_CONTROLLER_API)

#undef VANTORA_REGION_REST_CONTROLLER_API

}  // namespace Tarvo::BTournamentApi::Api

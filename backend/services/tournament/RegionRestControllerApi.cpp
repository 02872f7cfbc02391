/*
 * Describes the region list call as constant data: a plain GET with no parameters and no header
 * steps.
 */
#include "backend/services/tournament/RegionRestControllerApi.h"

namespace Tarvo::BTournamentApi::Api {

using namespace backend::services;

const Operation<std::vector<std::string>> RegionRestControllerApi::kRegions{
    "Regions", Verb::kGet, "/regions", {}, kNoContentTypes, kJsonAccept, HeaderSteps::kNone};

}  // namespace Tarvo::BTournamentApi::Api

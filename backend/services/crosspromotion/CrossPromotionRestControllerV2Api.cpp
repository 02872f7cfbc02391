/*
 * Fixes the verb, path, parameters and headers of each cross-promotion operation, which the
 * generated forms run through its `k<Name>` entry. Parameters stand in the order of the arguments
 * in the header's operation list, since the executor receives those arguments without names.
 */
#include "backend/services/crosspromotion/CrossPromotionRestControllerV2Api.h"

namespace Tarvo::BCrossPromotionApi::Api {

using namespace backend::services;

namespace {
// Initialised from a constant, so it is ready before the entries below, whose strings and vectors
// are built at run time.
const HeaderSteps kBoth = HeaderSteps::kGameIdAndBearer;
}  // namespace

using Api = CrossPromotionRestControllerV2Api;

const Operation<std::optional<Model::CrossPromotion>> Api::kAward{
    "Award",     Verb::kPut, "/v2/cross-promotions/award", {Query("game")}, kNoContentTypes,
    kJsonAccept, kBoth};
const Operation<std::optional<Model::CrossPromotion>> Api::kAwardTargetGame{
    "AwardTargetGame", Verb::kPut, "/v2/cross-promotions/award-target", {}, kNoContentTypes,
    kJsonAccept,       kBoth};
// Shares its path and query with Delete, so only the verb tells the two requests apart.
const Operation<std::optional<Model::CrossPromotion>> Api::kCreate{
    "Create",    Verb::kPost, "/v2/cross-promotions", {Query("game")}, kNoContentTypes,
    kJsonAccept, kBoth};
const Operation<void> Api::kDelete{
    "Delete",    Verb::kDelete, "/v2/cross-promotions", {Query("game")}, kNoContentTypes,
    kJsonAccept, kBoth};
const Operation<std::vector<Model::CrossPromotion>> Api::kFindAll{
    "FindAll", Verb::kGet, "/v2/cross-promotions", {}, kNoContentTypes, kJsonAccept, kBoth};
const Operation<void> Api::kLaunch{
    "Launch", Verb::kPut, "/v2/cross-promotions/launch", {}, kNoContentTypes, kJsonAccept, kBoth};
const Operation<std::vector<Model::CrossPromotionInfo>> Api::kListCrossPromotionInfos{
    "ListCrossPromotionInfos",
    Verb::kGet,
    "/v2/cross-promotions/promotions",
    {},
    kNoContentTypes,
    kJsonAccept,
    kBoth};
// Alone in this table in also accepting an event stream; the name `deviceId` must match the path's
// placeholder.
const Operation<std::optional<Model::SseEmitter>> Api::kListenEvents{
    "ListenEvents",
    Verb::kGet,
    "/v2/cross-promotions/listen/{deviceId}",
    {Path("deviceId")},
    kNoContentTypes,
    {"application/json", "text/event-stream"},
    kBoth};

}  // namespace Tarvo::BCrossPromotionApi::Api

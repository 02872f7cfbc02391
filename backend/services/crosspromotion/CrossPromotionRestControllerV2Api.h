// The endpoint of the cross-promotion service: the launch report of this game, the promotions it
// may show, and the promotion records of a promoted game (create, award, list, delete), plus the
// listener registration. The game's cross-promotion controller calls LaunchAsync.
// VANTORA_API_ENDPOINT declares `CrossPromotionRestControllerV2Api` with its interfaces
// `ICrossPromotionRestControllerV2ApiSync`, `ICrossPromotionRestControllerV2ApiAsync` and
// `ICrossPromotionRestControllerV2Api`, built on ApiEndpoint (its constructors, accessors,
// threading and ownership); every operation sends the game identifier and the bearer token.
#pragma once

#include <optional>
#include <vector>

#include "backend/runtime/Guid.h"
#include "backend/runtime/packages/CrossPromotionPackage.h"
#include "backend/services/common/EndpointForms.h"
#include "backend/services/crosspromotion/CrossPromotion.h"
#include "backend/services/crosspromotion/CrossPromotionInfo.h"
#include "backend/services/crosspromotion/SseEmitter.h"

namespace Tarvo::BCrossPromotionApi::Api {

using backend::runtime::Guid;
using backend::services::Text;

// clang-format off
#define VANTORA_CROSS_PROMOTION_REST_CONTROLLER_V2_API(OP)                                   \
  OP(Award, std::optional<Model::CrossPromotion>, (Guid game), (game))                       \
  OP(AwardTargetGame, std::optional<Model::CrossPromotion>, (), ())                           \
  OP(Create, std::optional<Model::CrossPromotion>, (Guid game), (game))                       \
  OP(Delete, void, (Guid game), (game))                                                       \
  OP(FindAll, std::vector<Model::CrossPromotion>, (), ())                                     \
  OP(Launch, void, (), ())                                                                    \
  OP(ListCrossPromotionInfos, std::vector<Model::CrossPromotionInfo>, (), ())                 \
  OP(ListenEvents, std::optional<Model::SseEmitter>, (const Text& deviceId), (deviceId))
// clang-format on

VANTORA_API_ENDPOINT(CrossPromotionRestControllerV2Api,
                     VANTORA_CROSS_PROMOTION_REST_CONTROLLER_V2_API)

#undef VANTORA_CROSS_PROMOTION_REST_CONTROLLER_V2_API

}  // namespace Tarvo::BCrossPromotionApi::Api

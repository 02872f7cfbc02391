/*
 * Registers two controller types in the given registry, each under a string that repeats its class
 * name.
 */
#include "backend/sdk/game/BackendComponents.h"

#include "backend/sdk/game/TarvoApiClientController.h"
#include "backend/sdk/game/TarvoCrossPromoController.h"
#include "engine/document/ComponentRegistration.h"

namespace game {

void BackendComponents::Register(engine::ComponentRegistry& r) {
  engine::RegisterComponent<TarvoApiClientController>(r, "TarvoApiClientController");
  engine::RegisterComponent<TarvoCrossPromoController>(r, "TarvoCrossPromoController");
}

}  // namespace game

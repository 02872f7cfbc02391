#include "backend/sdk/game/BackendComponents.h"

#include "backend/sdk/game/TarvoApiClientController.h"
#include "backend/sdk/game/TarvoCrossPromoController.h"
#include "engine/ComponentRegistry.h"

namespace game {

void BackendComponents::Register(engine::ComponentRegistry& r) {
  r.Register<TarvoApiClientController>("TarvoApiClientController");
  r.Register<TarvoCrossPromoController>("TarvoCrossPromoController");
}

}  // namespace game

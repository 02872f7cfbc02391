/*
 * Hands one registry to each folder's own registration in turn, so a new behaviour is added there
 * and not here.
 */
#include "app/GameComponents.h"

#include "backend/sdk/game/BackendComponents.h"
#include "services/ServicesComponents.h"
#include "story/StoryComponents.h"
#include "town/TownComponents.h"

namespace game {

void GameComponents::Register(engine::ComponentRegistry& r) {
  StoryComponents::Register(r);
  TownComponents::Register(r);
  ServicesComponents::Register(r);
  BackendComponents::Register(r);
}

}  // namespace game

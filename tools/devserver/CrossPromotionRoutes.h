// The stand-in cross-promotion service: the promotions of the maker's other games, promotion
// records per player (created when a promoted game is installed, launched when that game first
// reports a launch, then rewarded once), the listener registration, and the promotions' icons.
// Records match a player by device identifier, so a player's records follow them between games.
// Handlers run on worker threads and take the backend's lock.
#pragma once

#include "tools/devserver/Backend.h"
#include "tools/devserver/Router.h"

namespace devserver {

void AddCrossPromotionRoutes(Router& router, Backend& backend);

}  // namespace devserver

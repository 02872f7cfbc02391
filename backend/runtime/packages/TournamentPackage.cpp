/*
 * Emits the tournament client's template code once, for the linker.
 */
#include "backend/runtime/packages/TournamentPackage.h"

#include "backend/runtime/packages/PackageInstantiation.h"

VANTORA_REST_PACKAGE_INSTANTIATE(Tarvo::BTournamentApi::Client::Package)

/*
 * Emits the level client's template code once, for the linker.
 */
#include "backend/runtime/packages/LevelPackage.h"

#include "backend/runtime/packages/PackageInstantiation.h"

VANTORA_REST_PACKAGE_INSTANTIATE(Tarvo::BLevelApi::Client::Package)

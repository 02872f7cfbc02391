/*
 * Emits the user client's template code once, for the linker.
 */
#include "backend/runtime/packages/UserPackage.h"

#include "backend/runtime/packages/PackageInstantiation.h"

VANTORA_REST_PACKAGE_INSTANTIATE(Tarvo::BUserApi::Client::Package)

/*
 * Emits the cross-promotion client's template code once, for the linker.
 */
#include "backend/runtime/packages/CrossPromotionPackage.h"

#include "backend/runtime/packages/PackageInstantiation.h"

VANTORA_REST_PACKAGE_INSTANTIATE(Tarvo::BCrossPromotionApi::Client::Package)

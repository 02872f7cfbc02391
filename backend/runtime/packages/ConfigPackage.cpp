/*
 * Expands the REST package instantiation macro for the configuration service's traits.
 */
#include "backend/runtime/packages/ConfigPackage.h"

#include "backend/runtime/packages/PackageInstantiation.h"

VANTORA_REST_PACKAGE_INSTANTIATE(Tarvo::BConfigApi::Client::Package)

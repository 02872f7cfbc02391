/*
 * Expands the REST package instantiation macro for the activity service's traits.
 */
#include "backend/runtime/packages/ActivityPackage.h"

#include "backend/runtime/packages/PackageInstantiation.h"

VANTORA_REST_PACKAGE_INSTANTIATE(Tarvo::BActivityApi::Client::Package)

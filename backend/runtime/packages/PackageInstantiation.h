// The definitions of the runtime's class templates, for the source file of each package only.
#pragma once

#include "backend/runtime/ConfigurationImpl.h"

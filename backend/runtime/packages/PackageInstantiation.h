// The definitions of the runtime's class templates, for the source file of each package only.
#pragma once

#include "backend/runtime/ApiClientImpl.h"
#include "backend/runtime/ConfigurationImpl.h"
#include "backend/runtime/CustomJsonCodecImpl.h"

// The function that decides, for one answer and the name of the operation that produced it, whether
// the answer becomes an error: it gives the exception to raise, or none for an acceptable answer.
// Values are plain functions and may run on any thread.
#pragma once

#include <exception>
#include <functional>
#include <string>

#include "backend/runtime/IApiResponse.h"

namespace backend::runtime {

using ExceptionFactory =
    std::function<std::exception_ptr(const std::string& methodName, const IApiResponse& response)>;

}  // namespace backend::runtime

/*
 * Rethrows a stored exception so the engine can describe it as the current one; `error` must not
 * be null.
 */
#include "foundation/SaveDataProcessor.h"

namespace Tarvo::TarvoLibs::Utils::detail {

std::string Describe(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (...) {
    return engine::DescribeCurrentException();
  }
}

}  // namespace Tarvo::TarvoLibs::Utils::detail

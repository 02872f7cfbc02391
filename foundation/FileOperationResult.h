// FileOperationResult is the outcome of loading or restoring a save container. Plain
// enumeration: any thread may use it.
#pragma once

#include <boost/describe/enum.hpp>

namespace Tarvo::TarvoLibs::Utils {

enum class FileOperationResult {
  NoData = 0,   // nothing to load or restore from
  Succeed = 1,  // loaded or restored
  Failed = 2,   // an exception occurred
};
BOOST_DESCRIBE_ENUM(FileOperationResult, NoData, Succeed, Failed)

}  // namespace Tarvo::TarvoLibs::Utils

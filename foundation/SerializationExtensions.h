// Shortcuts over SerializationHelper that always protect: a value to its protected text and a
// protected text to a value. Static and stateless: any thread may call them.
#pragma once

#include <string>
#include <string_view>

#include "foundation/SerializationHelper.h"

namespace Tarvo::TarvoLibs::Utils {

class SerializationExtensions {
 public:
  template <class T>
  static std::string Serialize(const T& value) {
    return SerializationHelper<T>::Serialize(value, true);
  }

  template <class T>
  static T Deserialize(std::string_view data) {
    return SerializationHelper<T>::Deserialize(data, true);
  }
};

}  // namespace Tarvo::TarvoLibs::Utils

// ISaveDataContainer is what every save container is: a JSON record (described for the binding)
// with a parameterless constructor and a text member `Version`, the application version that last
// saved it, which the save framework sets on every save. A compile-time interface: the framework
// is generic over the container type. Containers are plain data, one thread at a time.
#pragma once

#include <concepts>
#include <string>

namespace Tarvo::TarvoLibs::Utils {

template <class T>
concept ISaveDataContainer = std::default_initializable<T> && requires(T& container) {
  { container.Version } -> std::convertible_to<std::string>;
  container.Version = std::string();
};

}  // namespace Tarvo::TarvoLibs::Utils

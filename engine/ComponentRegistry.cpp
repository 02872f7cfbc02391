/*
 * Finds entries by name or by C++ type; a type is first mapped to its registered name, so both
 * ways lead to the same entry, or to null.
 */
#include "engine/ComponentRegistry.h"

namespace engine {

const ComponentRegistry::Type* ComponentRegistry::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : &it->second;
}

const ComponentRegistry::Type* ComponentRegistry::Find(const std::type_info& type) const {
  auto it = names_.find(std::type_index(type));
  return it == names_.end() ? nullptr : Find(it->second);
}

ComponentRegistry& ComponentRegistry::Global() {
  static ComponentRegistry registry;
  return registry;
}

}  // namespace engine

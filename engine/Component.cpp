/*
 * Ties a new component to the object under construction, taken from detail::constructingOwner so
 * that derived constructors need not pass it on, and supplies the names used in messages.
 */
#include "engine/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <typeinfo>

#include "engine/ComponentRegistry.h"
#include "engine/SceneObject.h"

namespace engine {

Component::Component() : owner_(detail::constructingOwner) {
  if (!owner_) throw std::logic_error("components are made with SceneObject::AddComponent");
}

std::string Component::OwnerPath() const { return owner_->Path(); }

std::string Component::TypeName() const {
  if (const auto* type = ComponentRegistry::Global().Find(typeid(*this))) return type->name;
  int status = 0;
  // The demangler allocates its result with malloc, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? name.get() : typeid(*this).name();
}

}  // namespace engine

/*
 * Turns a caught error into log text from its dynamic type and its message.
 */
#include "backend/sdk/game/ExceptionText.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace game {

std::string ExceptionText::TypeName(const std::exception& error) {
  const char* mangled = typeid(error).name();
  int status = 0;
  // The demangler returns a malloc'ed buffer, hence std::free; if it fails, the mangled name is
  // returned instead.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && demangled ? demangled.get() : mangled;
}

std::string ExceptionText::Full(const std::exception& error) {
  return TypeName(error) + ": " + error.what();
}

}  // namespace game

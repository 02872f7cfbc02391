// ExceptionText gives a caught error as the engine log shows it: the error's type (demangled) and
// its full text, type and message together. Stateless; any thread may call it.
#pragma once

#include <exception>
#include <string>

namespace game {

class ExceptionText {
 public:
  static std::string TypeName(const std::exception& error);
  // "<type>: <message>".
  static std::string Full(const std::exception& error);
};

}  // namespace game

// DocumentError is raised when a scene or template document cannot be built: malformed JSON, an
// unknown component type or field, a value of the wrong kind, a path that names nothing. Its
// message names the document and the place in it. Thread-neutral value.
#pragma once

#include <stdexcept>

namespace engine {

class DocumentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine

// The message of the error that a call raises, for tests that compare exact texts.
#pragma once

#include <exception>
#include <string>

namespace backend::testing {

template <class F>
std::string ErrorOf(F f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "no error";
}

}  // namespace backend::testing

// Errors raised while reading protected text: one kind per stage (Base64, cipher, gzip), all
// deriving from ProtectedTextError, so the save framework can catch them together and a test
// can tell where a text failed. Plain value types: any thread may use them.
#pragma once

#include <stdexcept>

namespace Tarvo::TarvoLibs::Utils {

class ProtectedTextError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Base64Error : public ProtectedTextError {
 public:
  using ProtectedTextError::ProtectedTextError;
};

class CryptoError : public ProtectedTextError {
 public:
  using ProtectedTextError::ProtectedTextError;
};

class GZipError : public ProtectedTextError {
 public:
  using ProtectedTextError::ProtectedTextError;
};

}  // namespace Tarvo::TarvoLibs::Utils

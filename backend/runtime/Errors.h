// The standard error kinds that the REST runtime and the service packages raise besides their own
// API exceptions: argument errors (with the parameter's name), invalid operations, invalid casts,
// missing keys and features that are not implemented. Plain value types: any thread may use them.
#pragma once

#include <stdexcept>
#include <string>

namespace backend::runtime {

// An argument that is not acceptable. `ParamName` names it; the message is kept as given.
class ArgumentError : public std::invalid_argument {
 public:
  explicit ArgumentError(const std::string& message, std::string paramName = {})
      : std::invalid_argument(message), paramName_(std::move(paramName)) {}
  const std::string& ParamName() const { return paramName_; }

 private:
  std::string paramName_;
};

// An argument that must be present but is none.
class ArgumentNullError : public ArgumentError {
 public:
  explicit ArgumentNullError(const std::string& paramName)
      : ArgumentError("Value cannot be null. (Parameter '" + paramName + "')", paramName) {}
  ArgumentNullError(const std::string& paramName, const std::string& message)
      : ArgumentError(message, paramName) {}
};

// An argument outside its allowed range.
class ArgumentOutOfRangeError : public ArgumentError {
 public:
  using ArgumentError::ArgumentError;
};

// A call that is not valid in the object's current state.
class InvalidOperationError : public std::logic_error {
 public:
  explicit InvalidOperationError(const std::string& message = "Operation is not valid.")
      : std::logic_error(message) {}
};

// A value that is not of the type that was asked for.
class InvalidCastError : public std::runtime_error {
 public:
  explicit InvalidCastError(const std::string& message = "Specified cast is not valid.")
      : std::runtime_error(message) {}
};

// A key that a dictionary does not hold.
class KeyNotFoundError : public std::out_of_range {
 public:
  explicit KeyNotFoundError(const std::string& key)
      : std::out_of_range("The given key '" + key + "' was not present in the dictionary.") {}
};

// A reference that had to be present but was none.
class NullReferenceError : public std::runtime_error {
 public:
  explicit NullReferenceError(
      const std::string& message = "Object reference not set to an instance.")
      : std::runtime_error(message) {}
};

// An operation that the type declares but does not implement.
class NotImplementedError : public std::logic_error {
 public:
  explicit NotImplementedError(
      const std::string& message = "The method or operation is not implemented.")
      : std::logic_error(message) {}
};

// A text that does not have the form its use requires (a header, a media type, a URI).
class FormatError : public std::runtime_error {
 public:
  explicit FormatError(const std::string& message) : std::runtime_error(message) {}
};

// Data of the wrong shape, such as a server entry without its "url".
class InvalidDataError : public std::runtime_error {
 public:
  explicit InvalidDataError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace backend::runtime

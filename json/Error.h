// Errors of the JSON binding. Every failure to read or write raises a json::Error (or a subclass)
// whose message says what was wrong and where ("$.houses[2].storyID: expected an integer, found a
// string"). Plain value types: any thread may use them.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace json {

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The text is not well-formed JSON (or nests deeper than the reader allows).
class ParseError : public Error {
 public:
  using Error::Error;
};

// A required text, record, map or list member of a model is absent or null. The message is the
// model's own: "<json name> is a required property for <model> and cannot be null". A model's
// constructor may raise it too, so reading and constructing fail alike.
class RequiredMemberError : public Error {
 public:
  RequiredMemberError(std::string_view member, std::string_view model)
      : Error(std::string(member) + " is a required property for " + std::string(model) +
              " and cannot be null") {}
};

}  // namespace json

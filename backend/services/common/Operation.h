// The description of one backend operation, as a package's table gives it: the name handed to the
// exception factory and used in the required-argument messages, the verb, the path template as the
// client receives it, the parameters in order with their places, the content-type and accept
// lists, and the header steps. `Result` is the decoded result type, void for an operation without
// one. Descriptions are constants built once; any thread may read them.
#pragma once

#include <string>
#include <vector>

#include "json/Value.h"

namespace backend::services {

enum class Verb { kGet, kPost, kPut, kDelete };

// Which of the game-identifier and bearer headers an operation adds.
enum class HeaderSteps { kNone, kGameId, kGameIdAndBearer };

enum class Place { kPath, kQuery, kBody };

struct Parameter {
  std::string name;  // the placeholder or query name; the name in the required-argument message
  Place place;
};

inline Parameter Path(std::string name) { return {std::move(name), Place::kPath}; }
inline Parameter Query(std::string name) { return {std::move(name), Place::kQuery}; }
inline Parameter Body(std::string name) { return {std::move(name), Place::kBody}; }

inline const std::vector<std::string> kNoContentTypes;
inline const std::vector<std::string> kJsonContentType{"application/json"};
inline const std::vector<std::string> kJsonAccept{"application/json"};

template <class Result>
struct Operation {
  std::string name;
  Verb verb;
  std::string path;
  std::vector<Parameter> parameters;
  std::vector<std::string> contentTypes;
  std::vector<std::string> accepts;
  HeaderSteps headers;
};

// What the response of an operation carries: its result, or any JSON value for an operation
// without a result, whose answer is decoded and dropped.
template <class Result>
struct ResponseDataOf {
  using type = Result;
};
template <>
struct ResponseDataOf<void> {
  using type = json::Value;
};
template <class Result>
using ResponseData = typename ResponseDataOf<Result>::type;

}  // namespace backend::services

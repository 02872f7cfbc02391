// Everything one call needs besides its method, path template and configuration: path and query
// parameters, header parameters, form fields, files, cookies and the body. An endpoint makes one
// per call, fills it and hands it to a verb; the request builder only reads it. Keys compare
// exactly and keep their order of addition. One thread at a time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "backend/runtime/FileParameter.h"
#include "backend/runtime/Multimap.h"
#include "backend/runtime/OrderedDictionary.h"
#include "backend/runtime/RequestData.h"
#include "backend/runtime/http/Cookie.h"

namespace backend::runtime {

template <class Package>
struct RequestOptions {
  // Placeholder name (without braces) to its formatted value; escaped by the request builder.
  OrderedDictionary<std::string> PathParameters;
  TextMultimap QueryParameters;
  // The first value under "Content-Type" chooses the body's form; it is not sent as a header.
  TextMultimap HeaderParameters;
  OrderedDictionary<std::string> FormParameters;
  Multimap<std::string, std::shared_ptr<FileParameter>> FileParameters;
  std::vector<http::Cookie> Cookies;
  RequestData<Package> Data;
};

}  // namespace backend::runtime

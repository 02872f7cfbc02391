/*
 * Edits the path template in place and collects the query as text, each pair ending in "&".
 * GetFullUri drops the last character of query_: "?a=1&b=2&" becomes "?a=1&b=2", and a bare "?"
 * vanishes.
 */
#include "backend/runtime/WebRequestPathBuilder.h"

#include "backend/runtime/Errors.h"
#include "backend/runtime/UrlEncoding.h"

namespace backend::runtime {

WebRequestPathBuilder::WebRequestPathBuilder(std::string baseUrl, std::string path)
    : baseUrl_(std::move(baseUrl)), path_(std::move(path)) {}

void WebRequestPathBuilder::AddPathParameters(const OrderedDictionary<std::string>& parameters) {
  for (const auto& [name, value] : parameters) {
    if (value == "." || value == "..") {
      throw ArgumentError("The path parameter '" + name + "' may not be \".\" or \"..\".", name);
    }
    const std::string placeholder = "{" + name + "}";
    const std::string escaped = UrlEncoding::EscapeDataString(value);
    // The search resumes behind the inserted text, so a value is not scanned again and a repeated
    // placeholder is still replaced each time.
    for (size_t at = path_.find(placeholder); at != std::string::npos;
         at = path_.find(placeholder, at + escaped.size())) {
      path_.replace(at, placeholder.size(), escaped);
    }
  }
}

void WebRequestPathBuilder::AddQueryParameters(const TextMultimap& parameters) {
  for (const auto& [name, values] : parameters) {
    // A null list adds no pair, as does an empty one.
    if (!values) continue;
    for (const std::string& value : *values)
      query_ += name + "=" + UrlEncoding::EscapeDataString(value) + "&";
  }
}

std::string WebRequestPathBuilder::GetFullUri() const {
  return baseUrl_ + path_ + query_.substr(0, query_.size() - 1);
}

}  // namespace backend::runtime

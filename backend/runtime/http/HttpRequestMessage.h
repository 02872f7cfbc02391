// One HTTP request: method, URI, request headers, an optional body and a property map for the send
// step (the runtime keeps the request's cookies there under "CookieContainer"). Built on one thread
// and then only read by the send, possibly on another thread.
#pragma once

#include <any>
#include <map>
#include <optional>
#include <string>

#include "backend/runtime/http/HttpContent.h"
#include "backend/runtime/http/HttpHeaders.h"
#include "backend/runtime/http/HttpMethod.h"
#include "backend/runtime/http/Uri.h"

namespace backend::http {

struct HttpRequestMessage {
  HttpRequestMessage(HttpMethod method, Uri uri)
      : Method(std::move(method)), RequestUri(std::move(uri)) {}

  HttpMethod Method;
  Uri RequestUri;
  HttpHeaders Headers{HttpHeaders::Kind::Request};
  std::optional<HttpContent> Content;
  std::map<std::string, std::any> Properties;
};

}  // namespace backend::http

/*
 * One macro defines the accessors, each returning a reference to its own function-local static,
 * built on the first call and only once even when threads race.
 */
#include "backend/runtime/http/HttpMethod.h"

namespace backend::http {

#define VANTORA_HTTP_METHOD(NAME, TEXT)   \
  const HttpMethod& HttpMethod::NAME() {  \
    static const HttpMethod method(TEXT); \
    return method;                        \
  }
VANTORA_HTTP_METHOD(Get, "GET")
VANTORA_HTTP_METHOD(Post, "POST")
VANTORA_HTTP_METHOD(Put, "PUT")
VANTORA_HTTP_METHOD(Delete, "DELETE")
VANTORA_HTTP_METHOD(Head, "HEAD")
VANTORA_HTTP_METHOD(Options, "OPTIONS")
VANTORA_HTTP_METHOD(Patch, "PATCH")
#undef VANTORA_HTTP_METHOD

}  // namespace backend::http

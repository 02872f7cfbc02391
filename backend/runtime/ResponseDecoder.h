// The link between the generic verbs and the one execution behind them: a ResponseDecoder turns a
// successful answer into the result type's value (held as std::any), and ApiResponseCast gives the
// typed answer back. Decoding follows the codec, then replaces the value for the two special result
// types: a schema type is built by its static FromJson of the body text, a stream is the body
// itself. Stateless functions: any thread may call them.
#pragma once

#include <any>
#include <functional>
#include <sstream>

#include "backend/runtime/ApiResponse.h"
#include "backend/runtime/CustomJsonCodec.h"
#include "backend/runtime/Errors.h"
#include "json/Value.h"

namespace backend::runtime {

template <class Package>
using ResponseDecoder = std::function<std::any(const http::HttpResponseMessage& response,
                                               const CustomJsonCodec<Package>& codec)>;

template <class Package, class T>
ResponseDecoder<Package> DecoderFor() {
  return [](const http::HttpResponseMessage& response,
            const CustomJsonCodec<Package>& codec) -> std::any {
    if constexpr (SchemaType<Package, T>) {
      // The codec checks that the body is JSON; the schema type builds itself from the text.
      codec.template Decode<json::Value>(response);
      static const std::string kNone;
      const std::string& body = response.Content ? response.Content->Body : kNone;
      using S = typename detail::PointeeOf<T>::type;
      if constexpr (std::is_void_v<S>) {
        return std::any(T(T::FromJson(body)));
      } else {
        return std::any(T(S::FromJson(body)));
      }
    } else if constexpr (std::is_same_v<T, StreamPtr>) {
      codec.template Decode<T>(response);
      const std::string body = response.Content ? response.Content->Body : std::string();
      return StreamPtr(std::make_shared<std::istringstream>(body));
    } else {
      return std::any(codec.template Decode<T>(response));
    }
  };
}

// The typed answer of an execution: data of T, or T's default value when nothing was decoded.
template <class T>
ApiResponse<T> ApiResponseCast(ApiResponse<std::any>&& response) {
  T data{};
  if (response.Data().has_value()) {
    T* value = std::any_cast<T>(&response.Data());
    if (value == nullptr) throw InvalidCastError();
    data = std::move(*value);
  }
  ApiResponse<T> typed(response.StatusCode(), response.Headers(), std::move(data),
                       response.TakeRawContent());
  typed.SetErrorText(response.ErrorText());
  typed.SetCookies(response.Cookies());
  return typed;
}

}  // namespace backend::runtime

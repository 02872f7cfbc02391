// The body value of a request: none, a FileParameter (sent as a raw stream), or any other value,
// which the package's codec writes as JSON when the request is built. It holds its own copy of the
// value; one thread at a time.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "backend/runtime/CustomJsonCodec.h"
#include "backend/runtime/FileParameter.h"

namespace backend::runtime {

template <class Package>
class RequestData {
 public:
  RequestData() = default;
  RequestData(std::nullptr_t) {}
  // Any value; an empty pointer or optional counts as none.
  template <class T>
  requires(!std::is_same_v<std::decay_t<T>, RequestData>) RequestData(T value) {
    using V = std::decay_t<T>;
    if constexpr (std::is_same_v<V, std::shared_ptr<FileParameter>>) {
      file_ = std::move(value);
    } else if constexpr (std::is_same_v<V, FileParameter>) {
      file_ = std::make_shared<FileParameter>(std::move(value));
    } else {
      if constexpr (requires { value == nullptr; }) {
        if (value == nullptr) return;
      } else if constexpr (requires { value.has_value(); }) {
        if (!value.has_value()) return;
      }
      write_ = [v = std::move(value)](const CustomJsonCodec<Package>& codec) {
        return codec.Serialize(v);
      };
    }
  }

  bool HasValue() const { return file_ != nullptr || write_ != nullptr; }
  // The file body, or none.
  const std::shared_ptr<FileParameter>& File() const { return file_; }
  // The JSON text of a value body.
  std::string Write(const CustomJsonCodec<Package>& codec) const { return write_(codec); }

 private:
  std::shared_ptr<FileParameter> file_;
  std::function<std::string(const CustomJsonCodec<Package>&)> write_;
};

}  // namespace backend::runtime

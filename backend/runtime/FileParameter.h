// A named byte stream with a content type: a file sent in a request, or a downloaded body. It does
// not own the stream's data source: it neither opens nor closes it, and shares the stream with
// whoever made it. A plain mutable record: one thread at a time.
#pragma once

#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "backend/runtime/FileStream.h"

namespace backend::runtime {

class FileParameter {
 public:
  // Named after the file when `content` is a FileStream, else "no_name_provided". Implicit, so a
  // stream can stand where a FileParameter is expected.
  template <class S>
  requires std::is_base_of_v<std::istream, S> FileParameter(std::shared_ptr<S> content)
      : content_(std::move(content)) {
    if (auto* file = dynamic_cast<FileStream*>(content_.get())) name_ = file->Name();
  }
  FileParameter(std::nullptr_t) {}
  FileParameter(std::optional<std::string> filename, std::shared_ptr<std::istream> content)
      : name_(std::move(filename)), content_(std::move(content)) {}
  FileParameter(std::optional<std::string> filename, std::optional<std::string> contentType,
                std::shared_ptr<std::istream> content)
      : name_(std::move(filename)),
        contentType_(std::move(contentType)),
        content_(std::move(content)) {}

  const std::optional<std::string>& Name() const { return name_; }
  void SetName(std::optional<std::string> name) { name_ = std::move(name); }
  const std::optional<std::string>& ContentType() const { return contentType_; }
  void SetContentType(std::optional<std::string> type) { contentType_ = std::move(type); }
  const std::shared_ptr<std::istream>& Content() const { return content_; }
  void SetContent(std::shared_ptr<std::istream> content) { content_ = std::move(content); }

 private:
  std::optional<std::string> name_ = "no_name_provided";
  std::optional<std::string> contentType_ = "application/octet-stream";
  std::shared_ptr<std::istream> content_;
};

}  // namespace backend::runtime

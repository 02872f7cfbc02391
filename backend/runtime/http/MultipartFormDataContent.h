// Builds a "multipart/form-data" body part by part: text parts and file parts, each with its
// form-data disposition, between lines of the given boundary. Names that would break a part's
// headers are refused. One thread at a time; `Build` hands out a copy of the body.
#pragma once

#include <string>

#include "backend/runtime/http/HttpContent.h"

namespace backend::http {

class MultipartFormDataContent {
 public:
  explicit MultipartFormDataContent(std::string boundary);

  // A text part (text/plain; charset=utf-8) under the form field `name`.
  void AddText(const std::string& name, const std::string& value);
  // A file part under the form field `name` with the file name `fileName`; `contentType` must be a
  // bare media type. Names that are empty or blank are argument errors.
  void AddFile(const std::string& name, const std::string& fileName, const std::string& contentType,
               std::string bytes);

  HttpContent Build() const;

 private:
  void AddPart(const std::string& headers, const std::string& body);
  std::string boundary_;
  std::string body_;
};

}  // namespace backend::http

// Definitions of CustomJsonCodec, included only by the source file of each package.
#pragma once

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "backend/runtime/ClientUtils.h"
#include "backend/runtime/Configuration.h"
#include "backend/runtime/CustomJsonCodec.h"
#include "backend/runtime/Errors.h"
#include "backend/runtime/TextPatterns.h"

namespace backend::runtime {

// Turns an answer's headers and body into a stream, and sets up the JSON settings the codec works
// with. HeaderTexts flattens the headers to texts, FileName searches such texts for a file name,
// and SaveStream uses that name to choose between a stream in memory and a file on disk. The
// configuration is consulted only for the folder of such a file. One constructor builds its own
// default settings, while the other shares the caller's settings object.
template <class Package>
CustomJsonCodec<Package>::CustomJsonCodec(ConfigurationPtr configuration)
    : configuration_(std::move(configuration)),
      serializerSettings_(std::make_shared<json::Settings>(DefaultSettings())) {}

template <class Package>
CustomJsonCodec<Package>::CustomJsonCodec(std::shared_ptr<json::Settings> serializerSettings,
                                          ConfigurationPtr configuration)
    : configuration_(std::move(configuration)),
      serializerSettings_(std::move(serializerSettings)) {}

template <class Package>
void CustomJsonCodec<Package>::SetContentType(const std::string&) {
  throw InvalidOperationError("Not allowed to set content type.");
}

// Each header becomes one "name=values" text, the form that FileName searches. Content headers
// follow the response's own, so the response's own win when both carry a file name.
template <class Package>
std::vector<std::string> CustomJsonCodec<Package>::HeaderTexts(
    const http::HttpResponseMessage& response) {
  std::vector<std::string> texts;
  auto add = [&texts](const http::HttpHeaders& headers) {
    for (const auto& [name, values] : headers)
      texts.push_back(name + "=" + ClientUtils<Package>::ParameterToString(values));
  };
  add(response.Headers);
  // An answer may have no content object, and then only its own headers count.
  if (response.Content) add(response.Content->Headers);
  return texts;
}

// The first text that yields a name decides, and later ones are not looked at. None means that no
// header names a file, which SaveStream takes as the sign to stay in memory.
template <class Package>
std::optional<std::string> CustomJsonCodec<Package>::FileName(
    const std::vector<std::string>& headers) {
  for (const std::string& text : headers) {
    if (auto name = TextPatterns::DispositionFileName(text))
      return TextPatterns::SanitizeFilename(*name);
  }
  return std::nullopt;
}

template <class Package>
StreamPtr CustomJsonCodec<Package>::SaveStream(const std::vector<std::string>& headers,
                                               const std::string& body) const {
  std::optional<std::string> name = FileName(headers);
  if (!name) return std::make_shared<std::istringstream>(body);
  // The name comes from the server: it must name a file inside the folder.
  bool control = std::any_of(name->begin(), name->end(), [](char c) {
    // The cast keeps bytes from 0x80 up, as in UTF-8 names, from comparing as negative and being
    // taken for control characters.
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
  });
  if (name->empty() || *name == "." || *name == ".." || control ||
      name->find_first_of("/\\") != std::string::npos) {
    throw InvalidDataError("The answer names a file that cannot be saved: '" + *name + "'.");
  }
  // An unset or empty folder falls back to the system's. The name is appended without a separator,
  // so the folder text must bring its own trailing one.
  std::optional<std::string> folder = configuration_->TempFolderPath();
  std::string path =
      (folder && !folder->empty() ? *folder : Configuration<Package>::SystemTempFolder()) + *name;
  {
    // An existing file of the same name is overwritten. The inner block closes this writer before
    // the file is opened again below.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out || !out.write(body.data(), static_cast<std::streamsize>(body.size())) ||
        !out.flush()) {
      throw std::filesystem::filesystem_error("The file could not be written", path,
                                              std::error_code(errno, std::generic_category()));
    }
  }
  // The new stream starts at the beginning of the file and knows its path, which lets a
  // FileParameter take its name from it.
  auto stream = std::make_shared<FileStream>(path, std::ios::in | std::ios::out | std::ios::binary);
  if (!*stream) {
    throw std::filesystem::filesystem_error("The file could not be opened", path,
                                            std::error_code(errno, std::generic_category()));
  }
  return stream;
}

}  // namespace backend::runtime

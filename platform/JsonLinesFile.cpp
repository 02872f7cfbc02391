#include "platform/JsonLinesFile.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <sstream>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "engine/WallClock.h"

namespace platform {

void JsonLinesFile::Load() {
  const std::string& dir = engine::Application::DataPath();
  std::string path = dir.empty() ? "" : dir + "/" + name_;
  if (loaded_ && path == path_) return;
  loaded_ = true;
  path_ = std::move(path);
  text_.clear();
  if (path_.empty()) return;
  try {
    text_ = engine::Engine::Current().Files().ReadFileIfExists(path_).value_or("");
  } catch (const engine::FileError& e) {
    engine::Log::Error("The record " + path_ + " cannot be read; it starts again: " + e.what());
  }
  if (!text_.empty() && text_.back() != '\n') text_ += '\n';
}

void JsonLinesFile::Append(boost::json::object line) {
  Load();
  line["time"] = engine::WallClock::FormatUtc(engine::Engine::Current().Wall().UtcNow());
  text_ += boost::json::serialize(line);
  text_ += '\n';
  if (path_.empty()) return;
  try {
    engine::Engine::Current().Files().WriteFileAtomically(path_, text_);
  } catch (const engine::FileError& e) {
    engine::Log::Error("The record " + path_ + " cannot be written: " + e.what());
  }
}

std::vector<boost::json::object> JsonLinesFile::Lines() {
  Load();
  std::vector<boost::json::object> lines;
  std::istringstream in(text_);
  for (std::string line; std::getline(in, line);) {
    boost::system::error_code error;
    boost::json::value value = boost::json::parse(line, error);
    if (!error && value.is_object()) lines.push_back(std::move(value.as_object()));
  }
  return lines;
}

}  // namespace platform

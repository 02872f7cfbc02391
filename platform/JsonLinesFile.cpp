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

std::string JsonLinesFile::Path() const {
  const std::string& dir = engine::Application::DataPath();
  return dir.empty() ? "" : dir + "/" + name_;
}

std::string JsonLinesFile::Read(const std::string& path) {
  if (path.empty()) return "";
  try {
    std::string text = engine::Engine::Current().Files().ReadFileIfExists(path).value_or("");
    if (!text.empty() && text.back() != '\n') text += '\n';
    return text;
  } catch (const engine::FileError& e) {
    engine::Log::Error("The record " + path + " cannot be read; it starts again: " + e.what());
    return "";
  }
}

void JsonLinesFile::Append(boost::json::object line) {
  const std::string path = Path();
  if (path.empty()) return;
  line["time"] = engine::WallClock::FormatUtc(engine::Engine::Current().Wall().UtcNow());
  std::string text = Read(path);
  text += boost::json::serialize(line);
  text += '\n';
  try {
    engine::Engine::Current().Files().WriteFileAtomically(path, text);
  } catch (const engine::FileError& e) {
    engine::Log::Error("The record " + path + " cannot be written: " + e.what());
  }
}

std::vector<boost::json::object> JsonLinesFile::Lines() {
  std::vector<boost::json::object> lines;
  std::istringstream in(Read(Path()));
  for (std::string line; std::getline(in, line);) {
    boost::system::error_code error;
    boost::json::value value = boost::json::parse(line, error);
    if (!error && value.is_object()) lines.push_back(std::move(value.as_object()));
  }
  return lines;
}

}  // namespace platform

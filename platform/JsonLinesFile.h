// JsonLinesFile is the record the analytics, attribution, social and share stand-ins keep of what
// they were handed: one JSON object a line in a file of the data directory, kept from run to run.
// Each line is added at the end of the file in one write (O_APPEND); the records are synced when
// the game pauses and when it quits, and a line cut off by a crash is skipped when read. Without a
// data directory nothing is recorded. Main thread only; it holds the file's name and where the
// last line went.
#pragma once

#include <boost/json/object.hpp>
#include <string>
#include <vector>

namespace platform {

class JsonLinesFile {
 public:
  // `name` is the file's name in the data directory ("analytics.jsonl").
  explicit JsonLinesFile(std::string name) : name_(std::move(name)) {}

  // Adds `line` with the wall-clock time as its member "time".
  void Append(boost::json::object line);
  // The lines of the current data directory, oldest first.
  std::vector<boost::json::object> Lines();

 private:
  // The file in the current data directory ("" without one), and its text.
  std::string Path() const;
  static std::string Read(const std::string& path);
  static bool EndsMidLine(const std::string& path);

  std::string name_;
  // The file the last line went to: a first line elsewhere checks that file's tail first.
  std::string appendedTo_;
};

}  // namespace platform

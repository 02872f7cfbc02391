// JsonLinesFile is the record the analytics and attribution stand-ins keep of what they were
// handed: one JSON object a line in a file of the data directory, kept from run to run. Each line
// is added by writing the whole file again atomically, so the file always holds whole lines.
// Without a data directory the lines are only kept in memory. Main thread only; it owns the
// text it has written so far.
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
  // Reads the file when the data directory is not the one read last.
  void Load();

  std::string name_;
  std::string path_;
  bool loaded_ = false;
  std::string text_;
};

}  // namespace platform

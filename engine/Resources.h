// Resources finds the game's packaged content under the resource root, as an engine's resource
// folder works: a resource path names a file without its extension ("StreamingAssets/stories_en"
// is StreamingAssets/stories_en.json or .txt under the root). Templates, sprites and audio clips
// are located the same way with their own extensions. Any thread may read; owned by the Engine.
#pragma once

#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "async/Task.h"

namespace engine {

class FileSystem;

class Resources {
 public:
  Resources(FileSystem& files, std::string root) : files_(files), root_(std::move(root)) {}

  const std::string& Root() const { return root_; }
  // The file for `path` with the first of `extensions` that exists, or "" when none does (or when
  // there is no resource root).
  std::string Locate(std::string_view path,
                     std::initializer_list<std::string_view> extensions) const;
  // The text of a .json or .txt resource; "" when it is missing or unreadable (logged).
  std::string LoadText(std::string_view path) const;
  // The bytes of the file Locate finds, and that file in `file` (when given; "" when none);
  // "" when it is missing or unreadable (logged).
  std::string LoadBytes(std::string_view path, std::initializer_list<std::string_view> extensions,
                        std::string* file = nullptr) const;
  // For a reader of a header alone: the first `count` bytes of the file for `path` with
  // `extension` (all of it when shorter), that file in `file` and its whole size in `size`; ""
  // and no file when it is missing or unreadable (logged as LoadBytes logs it).
  std::string LoadHead(std::string_view path, std::string_view extension, size_t count,
                       std::string& file, size_t& size) const;
  // Reads the first `count` bytes of every file under the resource folder `folder` on a loading
  // worker, so LoadHead finds them read; copies of these resources share them. A file not read
  // yet, or that could not be read, LoadHead reads as it does without. Only resources on the real
  // file system read ahead: the worker may outlive any other. Answers the reading.
  async::Task<void> ReadHeadsAhead(std::string_view folder, size_t count);

  // The assets/ folder of the project: searched upward from the program's own folder; "" when
  // there is none.
  static std::string FindDefaultRoot();

 private:
  struct Head {
    std::string bytes;
    size_t size = 0;
  };
  // The heads of one folder's files by file, each added as the worker reads it.
  struct HeadsAhead {
    std::string folder;
    size_t count = 0;
    std::mutex lock;
    std::unordered_map<std::string, Head> heads;
  };
  struct AllAhead {
    std::mutex lock;
    std::vector<std::shared_ptr<HeadsAhead>> folders;
  };

  std::string FileFor(std::string_view path, std::string_view extension) const;
  // Gives the first `count` bytes of `file` read ahead and the file's size; false when there is
  // no such head yet.
  bool HeadAhead(const std::string& file, size_t count, std::string& bytes, size_t& size) const;

  FileSystem& files_;
  std::string root_;
  std::shared_ptr<AllAhead> ahead_ = std::make_shared<AllAhead>();
};

}  // namespace engine

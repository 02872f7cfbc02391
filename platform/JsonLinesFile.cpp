/*
 * Keeps JSON objects as lines of a file, written by Append and read back by Lines. Append stamps
 * the object, closes a cut tail if need be, writes and closes the file, then marks its path with
 * RecordSync, a component that syncs the marked paths on pause and quit. The path is worked out
 * anew on each call, so a change of data directory takes effect at once. File errors end here:
 * they are logged, or in the tail check taken as "no".
 */
#include "platform/JsonLinesFile.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <set>
#include <sstream>
#include <utility>

#include "engine/Application.h"
#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/WallClock.h"

namespace platform {
namespace {

// Syncs the records that took lines since the last sync, when the game pauses and when it quits:
// a hidden object "RecordSync" that survives scene changes, made by the first line of an engine.
class RecordSync : public engine::Behaviour {
 public:
  static void Mark(const std::string& path) {
    if (!Host()) {
      auto& object = engine::SceneObject::Create("RecordSync");
      object.MarkSurvivesSceneChange();
      Host() = engine::Ref<RecordSync>(&object.AddComponent<RecordSync>());
    }
    // The set holds a path once, so a hundred lines added to one file between two pauses cost one
    // sync.
    Host()->unsynced_.insert(path);
  }

 protected:
  void OnApplicationPause(bool paused) override {
    if (paused) SyncAll();
  }
  void OnApplicationQuit() override { SyncAll(); }

 private:
  static engine::Ref<RecordSync>& Host() {
    static engine::Ref<RecordSync> host;
    return host;
  }

  void SyncAll() {
    engine::FileSystem& files = engine::Engine::Current().Files();
    // The set is emptied before the work, so a path that fails is logged once and tried again only
    // after a new line marks it. The try block sits inside the loop so that one bad file does not
    // keep the others from being synced.
    for (const std::string& path : std::exchange(unsynced_, {})) {
      try {
        auto file = files.AppendableFile(path);
        file->Sync();
        file->Close();
        // Syncing a file does not by itself secure its name in the directory, which matters when
        // the file was just created.
        files.SyncDir(engine::FileSystem::ParentOf(path));
      } catch (const engine::FileError& e) {
        engine::Log::Error("The record " + path + " cannot be synced: " + e.what());
      }
    }
  }

  std::set<std::string> unsynced_;
};

}  // namespace

std::string JsonLinesFile::Path() const {
  const std::string& dir = engine::Application::DataPath();
  return dir.empty() ? "" : dir + "/" + name_;
}

std::string JsonLinesFile::Read(const std::string& path) {
  if (path.empty()) return "";
  try {
    std::string text = engine::Engine::Current().Files().ReadFileIfExists(path).value_or("");
    // Ends a cut last line in the returned text only; the file itself is not changed.
    if (!text.empty() && text.back() != '\n') text += '\n';
    return text;
  } catch (const engine::FileError& e) {
    engine::Log::Error("The record " + path + " cannot be read; it starts again: " + e.what());
    return "";
  }
}

// A line cut off by an earlier crash must not swallow the next one: true when the file's last
// line has no end.
bool JsonLinesFile::EndsMidLine(const std::string& path) {
  try {
    const std::optional<char> last = engine::Engine::Current().Files().LastByte(path);
    // A file without a last byte gives no value, hence false: nothing needs closing.
    return last && *last != '\n';
  } catch (const engine::FileError&) {
    return false;
  }
}

void JsonLinesFile::Append(boost::json::object line) {
  const std::string path = Path();
  if (path.empty()) return;
  line["time"] = engine::WallClock::FormatUtc(engine::Engine::Current().Wall().UtcNow());
  std::string text;
  // With a tail of {"a":1 the line feed leaves that piece on a line of its own, which Lines drops,
  // and the new object starts cleanly. The check is skipped once a line has gone to this path,
  // since each append ends with a line feed.
  if (appendedTo_ != path && EndsMidLine(path)) text += '\n';
  text += boost::json::serialize(line);
  text += '\n';
  try {
    auto file = engine::Engine::Current().Files().AppendableFile(path);
    file->Append(text);
    file->Close();
    appendedTo_ = path;
    RecordSync::Mark(path);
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
    // Blank and cut lines fail to parse and are passed over, as is valid JSON that is no object,
    // such as 5.
    if (!error && value.is_object()) lines.push_back(std::move(value.as_object()));
  }
  return lines;
}

}  // namespace platform

// The story tests' fixture: a fresh headless engine whose files live in memory (preferences and
// save files in "data", the resources in "assets", the test content of STORY_FIXTURE_DIR copied
// there), with the data manager's process state reset around each test; and a reader of the save
// files written independently of the game's own code. Call it from the test thread (the engine's
// main thread); the data manager's workers read its files meanwhile. The fixture owns its engine
// and its files.
#pragma once

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "engine/Engine.h"
#include "engine/FaultInjectingFileSystem.h"
#include "story/data/DataManagerNEW.h"
#include "tests/support/LogCatcher.h"

namespace storytest {

// The JSON text of a protected save text: Base64, TripleDES (two keys from the MD5 of the pass
// phrase, ECB, PKCS#7), Base64, gzip. Built on OpenSSL and zlib alone; throws on bad input.
std::string ReadProtectedText(const std::string& text, const std::string& passPhrase);

// The text of a file of the source tree.
std::string ReadSourceFile(const std::string& path);

// The in-memory files of a test, whose reads of save files can be held back, so that a
// test can act while a load waits on its worker.
class TestFiles : public engine::FaultInjectingFileSystem {
 public:
  std::string ReadFile(const std::string& path) override;
  void Rename(const std::string& from, const std::string& to) override;
  void HoldSaveReads();
  void ReleaseSaveReads();
  // How many files were renamed onto `to` (each atomic write of it makes one).
  int RenamesOnto(const std::string& to);

 private:
  std::map<std::string, int> renames_;
  std::mutex mutex_;
  std::condition_variable released_;
  bool held_ = false;
};

class StoryTest : public ::testing::Test {
 protected:
  StoryTest();
  ~StoryTest() override;

  // The engine, created on first use; EndEngine lets a test start the game again on the same
  // files, as the next launch would.
  engine::Engine& Engine();
  void EndEngine();

  // Replaces a content file ("stories_en" or "choices_en") with `text`.
  void SetContent(const std::string& name, const std::string& text);
  // A save file's or the preference file's current text ("HousesSaveData.dat"); "" when missing.
  std::string DataFile(const std::string& name) const;
  bool HasDataFile(const std::string& name) const;
  // Writes a save file as the game would: the protected text of `json`.
  void WriteSaveFile(const std::string& name, const std::string& json);
  // The JSON held by a save file, read by the independent reader.
  std::string SaveFileJson(const std::string& name) const;

  // A data manager on a new root object "DataManagerNEW".
  game::DataManagerNEW& AddDataManager();
  // Runs frames until `done` holds; false when it does not within 20 s of real time.
  bool RunUntil(const std::function<bool()>& done);
  // Runs frames until the start-up is done.
  bool RunUntilReady();
  // Runs frames until no save the data manager started is running.
  void Settle();
  void Frame(int count = 1);

  testsupport::LogCatcher log_;
  TestFiles files_;

 private:
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace storytest

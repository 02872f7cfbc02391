#include <cmath>

#include "engine/FaultInjectingFileSystem.h"
#include "engine/PreferenceStore.h"
#include "tests/support/EngineTest.h"

namespace enginetest {
namespace {

using engine::FaultInjectingFileSystem;
using engine::PreferenceStore;
using testsupport::LogCatcher;

const std::string kPath = "data/preferences.json";

class PreferenceStoreTest : public ::testing::Test {
 protected:
  PreferenceStoreTest() { fs_.CreateDirs("data"); }
  PreferenceStore Reopened() {
    PreferenceStore store(fs_, kPath);
    store.Load();
    return store;
  }
  LogCatcher log_;
  FaultInjectingFileSystem fs_;
};

TEST_F(PreferenceStoreTest, ValuesSurviveASaveByTypeAndKey) {
  PreferenceStore store(fs_, kPath);
  store.Load();
  store.SetInt("Diamonds", 25);
  store.SetFloat("Volume", 0.1f);
  store.SetFloat("Odd", NAN);
  store.SetString("Name", "say \"hi\"\n");
  store.SetString("Empty", "");
  ASSERT_TRUE(store.Save());
  auto again = Reopened();
  EXPECT_EQ(again.GetInt("Diamonds"), 25);
  EXPECT_EQ(again.GetFloat("Volume"), 0.1f);
  EXPECT_TRUE(std::isnan(again.GetFloat("Odd")));
  EXPECT_EQ(again.GetString("Name"), "say \"hi\"\n");
  EXPECT_TRUE(again.HasKey("Empty")) << "empty is not missing";
  EXPECT_FALSE(again.HasKey("Missing"));
  EXPECT_EQ(again.GetString("Missing", "none"), "none");
  EXPECT_EQ(again.GetInt("Name", -1), -1) << "another type reads as the fallback";
  again.DeleteKey("Diamonds");
  again.Save();
  EXPECT_FALSE(Reopened().HasKey("Diamonds"));
  again.DeleteAll();
  again.Save();
  EXPECT_FALSE(Reopened().HasKey("Name"));
}

TEST_F(PreferenceStoreTest, ACrashAtAnyStepOfASaveLeavesTheOldOrTheNewFile) {
  {
    PreferenceStore store(fs_, kPath);
    store.SetInt("v", 1);
    ASSERT_TRUE(store.Save());
  }
  for (int failAt = 0;; ++failAt) {
    PreferenceStore store(fs_, kPath);
    store.Load();
    ASSERT_EQ(store.GetInt("v"), 1);
    store.SetInt("v", 2);
    fs_.FailAfter(failAt);
    bool saved = store.Save();
    fs_.ClearFaults();
    fs_.Crash();
    int now = Reopened().GetInt("v", -1);
    if (saved) {
      EXPECT_EQ(now, 2) << "a save that reported success is durable";
      break;
    }
    EXPECT_TRUE(store.HasUnsavedChanges());
    EXPECT_EQ(now, 1) << "failure at step " << failAt;
    ASSERT_LT(failAt, 20);
  }
  EXPECT_TRUE(log_.Has("could not be saved"));
}

TEST_F(PreferenceStoreTest, AFailedStepOfASaveKeepsTheLastFileAndLeavesNoTemporaryOne) {
  using Step = FaultInjectingFileSystem::Step;
  {
    PreferenceStore store(fs_, kPath);
    store.SetInt("v", 1);
    ASSERT_TRUE(store.Save());
  }
  for (Step step :
       {Step::Create, Step::Append, Step::Sync, Step::Close, Step::Rename, Step::SyncDir}) {
    for (bool crash : {false, true}) {
      PreferenceStore store(fs_, kPath);
      store.Load();
      const int before = store.GetInt("v") + 1;
      store.SetInt("v", before);
      ASSERT_TRUE(store.Save());
      store.SetInt("v", before + 1);
      fs_.FailNext(step);
      const bool saved = store.Save();
      EXPECT_FALSE(saved);
      fs_.ClearFaults();
      if (crash) fs_.Crash();
      const int now = Reopened().GetInt("v", -1);
      // A failed folder sync leaves the new file in place but perhaps not durable: either is a
      // complete state.
      EXPECT_TRUE(now == before || now == before + 1)
          << "step " << static_cast<int>(step) << ", crash " << crash << ": " << now;
      for (const auto& [path, content] : fs_.Files()) {
        EXPECT_TRUE(path == kPath)
            << "left behind: " << path << " after step " << static_cast<int>(step);
      }
    }
  }
}

TEST_F(PreferenceStoreTest, ADamagedFileIsKeptAsideAndReadAsEmpty) {
  for (std::string text : {"{not json", "{\"version\":1,\"entries\":{\"k\":{\"int\":\"x\"}}}"}) {
    fs_.WriteFileAtomically(kPath, text);
    auto store = Reopened();
    EXPECT_FALSE(store.HasKey("k"));
    store.SetInt("k", 3);
    store.Save();
    EXPECT_EQ(Reopened().GetInt("k"), 3);
  }
  auto files = fs_.Files();
  EXPECT_EQ(files["data/preferences.json.damaged"], "{not json");
  EXPECT_EQ(files["data/preferences.json.damaged.1"].substr(0, 12), "{\"version\":1");
  EXPECT_TRUE(log_.Has("damaged"));
}

TEST_F(PreferenceStoreTest, TheEngineLoadsItsStoreFromTheDataDirectory) {
  fs_.WriteFileAtomically(kPath, "{\"version\":1,\"entries\":{\"Sound\":{\"int\":0}}}");
  engine::EngineOptions options;
  options.files = &fs_;
  options.dataDir = "data";
  engine::Engine engine(options);
  EXPECT_TRUE(engine.Preferences().HasKey("Sound"));
  EXPECT_EQ(engine.Preferences().GetInt("Sound", 1), 0);
}

}  // namespace
}  // namespace enginetest

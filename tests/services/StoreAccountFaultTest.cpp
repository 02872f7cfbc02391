// The stand-in store's account file under failing file steps: a purchase whose account write is
// cut off at one step (with or without a crash right after) leaves the account of the last or of
// the new purchase at the next start, and no temporary file; an unreadable account is kept aside.
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/FaultInjectingFileSystem.h"
#include "engine/Settings.h"
#include "platform/store/StoreSdk.h"
#include "tests/support/LogCatcher.h"

namespace {

using engine::FaultInjectingFileSystem;
using platform::store::StoreSdk;
using Step = FaultInjectingFileSystem::Step;

constexpr const char* kAccount = "data/store-account.json";
constexpr const char* kProduct = "com.vadavazavov.vantora2.gems100";

class StoreAccountFaultTest : public ::testing::Test {
 protected:
  StoreAccountFaultTest() {
    engine::Settings& settings = engine::Settings::Global();
    StoreSdk::DefineSettings(settings);
    for (const auto& [name, value] :
         {std::pair{"store_start_seconds", "0"}, std::pair{"store_purchase_answer", "confirm"},
          std::pair{"store_account_file", kAccount}}) {
      restore_.emplace_back(name, settings.Get(name));
      settings.SetFlag(name, value);
    }
    files_.CreateDirs("data");
    files_.CreateDirs("assets/Store");
    files_.WriteFileAtomically(
        "assets/Store/ProductCatalog.json",
        engine::FileSystem::Real().ReadFile(VANTORA_ASSETS_DIR "/Store/ProductCatalog.json"));
  }
  ~StoreAccountFaultTest() override {
    StoreSdk::Reset();
    for (const auto& [name, value] : restore_) engine::Settings::Global().SetFlag(name, value);
  }
  // A new process: a fresh engine on the same files and a store that reads the account again.
  void Start() {
    engine_.reset();
    StoreSdk::Reset();
    engine::EngineOptions options;
    options.dataDir = "data";
    options.resourceRoot = "assets";
    options.files = &files_;
    options.virtualTime = true;
    engine_ = std::make_unique<engine::Engine>(options);
    StoreSdk::Initialize();
    Run(0.1);
  }
  void Run(double seconds) {
    for (double t = 0; t < seconds; t += 0.05) engine_->Frame(0.05);
  }
  void Buy() {
    StoreSdk::InitiatePurchase(kProduct, nullptr);
    Run(1);
  }

  testsupport::LogCatcher log_;
  FaultInjectingFileSystem files_;
  std::unique_ptr<engine::Engine> engine_;
  std::vector<std::pair<std::string, std::string>> restore_;
};

TEST_F(StoreAccountFaultTest, AnAccountWriteCutOffAtAnyStepLeavesTheLastOrTheNewAccount) {
  for (Step step :
       {Step::Create, Step::Append, Step::Sync, Step::Close, Step::Rename, Step::SyncDir}) {
    for (bool crash : {false, true}) {
      SCOPED_TRACE("step " + std::to_string(static_cast<int>(step)) +
                   (crash ? " and a crash" : ""));
      files_.Remove(kAccount);
      Start();
      Buy();
      ASSERT_EQ(StoreSdk::Deliveries().size(), 1u);
      files_.FailNext(step);
      Buy();
      files_.ClearFaults();
      if (crash) files_.Crash();
      Start();
      const size_t waiting = StoreSdk::Deliveries().size();
      EXPECT_TRUE(waiting == 1 || waiting == 2) << waiting;
      for (const auto& [path, text] : files_.Files()) {
        EXPECT_FALSE(engine::FileSystem::IsTemporaryName(path)) << "left behind: " << path;
      }
    }
  }
  EXPECT_TRUE(log_.Has("cannot be written"));
}

TEST_F(StoreAccountFaultTest, AnUnreadableAccountIsKeptAsideBeforeAPurchaseReplacesIt) {
  files_.WriteFileAtomically(kAccount, "{\"owned\": [");
  Start();
  EXPECT_TRUE(StoreSdk::Deliveries().empty());
  EXPECT_TRUE(log_.Has("cannot be read"));
  Buy();
  Start();
  EXPECT_EQ(StoreSdk::Deliveries().size(), 1u);
  EXPECT_EQ(files_.Files()[std::string(kAccount) + ".damaged"], "{\"owned\": [");
}

}  // namespace

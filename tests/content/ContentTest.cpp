/*
 * Feeds both content files to a data manager, runs the engine until that is ready, then resets the
 * manager around the loaded tables and adds the choice engine last.
 */
#include "tests/content/ContentTest.h"

#include <utility>

#include "engine/SceneObject.h"
#include "story/data/DataManagerNEW.h"

namespace contenttest {

using game::DataManagerNEW;

std::string ContentTest::AssetText(const std::string& path) {
  return storytest::ReadSourceFile(std::string(VANTORA_ASSETS_DIR "/") + path);
}

ContentTest::ContentTest() {
  for (const char* name : {"stories_en", "choices_en"}) {
    SetContent(name, AssetText(std::string("StreamingAssets/") + name + ".json"));
  }
  AddDataManager();
  EXPECT_TRUE(RunUntilReady());
  Settle();
  // Moved out before the reset and back after it, so the content survives whatever the reset
  // clears.
  auto stories = std::move(DataManagerNEW::DictStoryDatas());
  auto pool = std::move(DataManagerNEW::Choices());
  DataManagerNEW::ResetProcessState();
  DataManagerNEW::DictStoryDatas() = std::move(stories);
  DataManagerNEW::Choices() = std::move(pool);
  manager_ = &engine::SceneObject::Create("ChoiceManager").AddComponent<game::ChoiceManager>();
}

}  // namespace contenttest

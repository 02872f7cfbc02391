// A fixture for the checks of the game's authored content: the real content files, read at
// start-up by the data manager on a fresh headless engine (files in memory), then kept in the
// data manager's tables while the data manager itself is back to its state before start-up, so
// that the choice engine's saves do nothing while lives are played; and a choice engine.
#pragma once

#include <string>

#include "story/choices/ChoiceManager.h"
#include "tests/support/game/StoryTest.h"

namespace contenttest {

class ContentTest : public storytest::StoryTest {
 protected:
  ContentTest();

  // The text of a file under the source tree's assets/.
  static std::string AssetText(const std::string& path);

  game::ChoiceManager* manager_ = nullptr;
};

}  // namespace contenttest

// The gameplay tests' fixture: the game's main scene on a fresh headless engine, with the
// project's assets (VANTORA_ASSETS_DIR) as its resources and a data directory on disk of its own
// (one per test program: the save files keep the folder of their first use), driven through the
// engine's headless driver; the game's process state is reset around each engine and, unless a
// test asks for a first start, the town's first run and its tutorials count as seen. A scripted
// player opens houses from their frames on the town map, closes whatever popup is on top and picks
// choices by a strategy, as a player would by tapping. Test thread only (the engine's main
// thread). The fixture owns its engine, its driver and its data directory.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "engine/Engine.h"
#include "engine/present/HeadlessDriver.h"
#include "story/content/ChoiceData.h"
#include "story/data/HouseData.h"
#include "story/gameplay/GamePlayManager.h"
#include "tests/support/LogCatcher.h"
#include "tests/support/TempDir.h"

namespace gameplaytest {

// Scores a shown choice; the player taps the highest (the first of equals).
using Strategy = std::function<int(const game::ChoiceData& choice)>;

class GameplayTest : public ::testing::Test {
 protected:
  GameplayTest();
  ~GameplayTest() override;

  // The engine on the main scene, started on first use (the data manager ready).
  engine::Engine& Engine();
  // Lets the saves finish and ends the engine, as quitting the program does.
  void EndEngine();
  // Runs one driver command; a failed one fails the test with the driver's answer.
  bool Do(const std::string& command);
  // Runs a command and gives the driver's error ("" when it went well).
  std::string Try(const std::string& command);
  void Advance(double seconds);
  // Advances in small steps until `done` holds, at most `seconds`; false when it never did.
  bool AdvanceUntil(const std::function<bool()>& done, double seconds = 20);

  // Taps house `houseIndex`'s frame on the town map (sliding the map to it, and opening it first
  // as a finished house before it would) and accepts its story-start popup; returns once the
  // gameplay panel has opened.
  void TapFrame(int houseIndex);
  // TapFrame, then waits until the house's four choices can be picked or a popup is on top.
  void OpenHouse(int houseIndex);
  static std::string FramePath(int houseIndex);
  // The choices can be tapped: shown, popped in, no popup and no blocker in the way.
  bool ChoicesReady();
  // The top popup of the back-button stack, or none.
  engine::SceneObject* TopPopup();
  // Closes the popup on top as a player would (its button), answering tutorials by picking
  // with `strategy` where the bubble asks for a pick. False when there was none.
  bool HandleTopPopup(const Strategy& strategy);
  // The slot of the choice the strategy likes best that can be tapped now, or -1.
  int BestChoice(const Strategy& strategy);
  // Taps the choice the strategy likes best. False when no choice could be tapped.
  bool PickChoice(const Strategy& strategy);
  // Plays until the end-of-life popup is on screen; gives the number of picks, or -1 when it
  // never came. `onResult` (may be none) runs for each result popup before the player closes it.
  int PlayUntilLifeEnds(const Strategy& strategy, const std::function<void()>& onResult = nullptr);

  // Scores: keep the character alive and finish the story's tasks; or lose health.
  static int Thrive(const game::ChoiceData& choice);
  static int Perish(const game::ChoiceData& choice);
  // The change of `attribute` that picking `choice` would make now (its first result whose
  // conditions hold).
  static int ChangeIfPicked(const game::ChoiceData& choice, game::EditorUtil::Attribute attribute);

  game::GamePlayManager& Gameplay();
  game::HouseData& House(int houseIndex);
  int Attribute(int houseIndex, game::EditorUtil::Attribute attribute);
  // The label text of the object at `path` (or the first label below it).
  std::string TextAt(const std::string& path);
  // The path of an object.
  static std::string PathOf(const engine::SceneObject& object) { return object.Path(); }
  // A data directory file's JSON text, read back through the independent reader.
  std::string SaveFileJson(const std::string& name) const;
  // The events the analytics stand-in recorded, by name.
  std::vector<std::string> AnalyticsEvents();

  // One folder for the whole process: the save files keep the path of their first use.
  testsupport::TempDir folder_{"vantora-gameplay", testsupport::TempDir::Scope::kProcess};
  std::filesystem::path dir_{folder_.Path()};
  std::filesystem::path dataDir_{dir_ / "data"};
  // False: the engine starts as on a first start, the town's first run and tutorials to come.
  bool townIntroductionsSeen_ = true;
  // The engine's file system; none: the real one. Owned by whoever sets it.
  engine::FileSystem* files_ = nullptr;
  testsupport::LogCatcher log_;
  std::ostringstream driverOut_;

 private:
  void StartEngine();
  static void ResetProcessState();

  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::HeadlessDriver> driver_;
};

}  // namespace gameplaytest

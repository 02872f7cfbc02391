/*
 * Runs the game without a screen on virtual time and plays it through the commands of a headless
 * driver. The engine starts at the first call that needs it, and ending it finishes pending saves
 * and clears the process-wide state, so a test can end and start the game again over the same data
 * directory. Above that sit the helpers that open a house, score the offered choices with a
 * strategy, tap the best one and deal with popups until the life ends. Most waiting is done by
 * advancing virtual time in small steps and asking again.
 */
#include "tests/support/game/GameplayTest.h"

#include <chrono>
#include <fstream>
#include <thread>

#include "app/GameComponents.h"
#include "async/MainThreadQueue.h"
#include "backend/sdk/game/BackgroundTasks.h"
#include "backend/sdk/game/TarvoApiClientController.h"
#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Settings.h"
#include "engine/document/Documents.h"
#include "engine/document/EngineComponents.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "foundation/Crypto.h"
#include "foundation/FoundationComponents.h"
#include "foundation/MyUtil.h"
#include "json/Defaults.h"
#include "platform/ads/AdSdk.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "platform/attribution/AttributionSdk.h"
#include "platform/consent/ConsentSdk.h"
#include "platform/geolocation/IpGeolocation.h"
#include "platform/remoteconfig/RemoteConfigSdk.h"
#include "platform/social/SocialSdk.h"
#include "platform/store/StoreSdk.h"
#include "services/ServicesComponents.h"
#include "services/ads/MaxController.h"
#include "services/consent/TarvoGdprManager.h"
#include "services/consent/TarvoGdprUtilities.h"
#include "services/remoteconfig/FirebaseRemoteConfigController.h"
#include "story/choices/ChoiceManager.h"
#include "story/content/ContentValue.h"
#include "story/data/CurrentGameDatas.h"
#include "story/data/DataManagerNEW.h"
#include "story/data/HousesSaveData.h"
#include "story/popups/PopupGameFinish.h"
#include "story/popups/PopupResult.h"
#include "tests/support/game/StoryTest.h"
#include "town/DiamondsPanel.h"
#include "town/FrameScript.h"
#include "town/MenuManagerNEW.h"
#include "town/PopupGameStart.h"
#include "town/PopupGameStartSlides.h"
#include "town/PopupTutorial.h"

namespace gameplaytest {
namespace {

using game::EditorUtil;

// Fixed, so that the random sequence is the same from run to run.
constexpr uint64_t kSeed = 20240501;

// The registry belongs to the process while a fixture is made per test, so the flag lets the
// registration run once.
void RegisterComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  auto& registry = engine::ComponentRegistry::Global();
  engine::EngineComponents::Register(registry);
  Tarvo::TarvoLibs::Utils::FoundationComponents::Register(registry);
  game::GameComponents::Register(registry);
  // The services read their addresses and identifiers from settings with defaults.
  game::ServicesComponents::DefineSettings(engine::Settings::Global());
}

}  // namespace

// Clears the statics that outlive an engine. It runs before a test, whenever an engine ends and
// after the test, so neither the next test nor the next start within a test sees old values.
void GameplayTest::ResetProcessState() {
  game::DataManagerNEW::ResetProcessState();
  game::CurrentGameDatas::currentHouseIndex = -1;
  game::DiamondsPanel::animPlaying = false;
  Tarvo::TarvoLibs::Utils::MyUtil::remainingTimeForInterstitial = 0;
  json::Defaults::Clear();
  platform::ads::AdSdk::Reset();
  platform::store::StoreSdk::Reset();
  game::FirebaseRemoteConfigController::ResetProcessState();
  platform::remoteconfig::RemoteConfigSdk::Reset();
  VadavAzavov::TarvoLibs::GDPR::TarvoGdprManager::ResetProcessState();
  VadavAzavov::TarvoLibs::GDPR::TarvoGdprUtilities::ResetProcessState();
  platform::consent::ConsentSdk::Reset();
  platform::geolocation::IpGeolocation::Reset();
  platform::attribution::AttributionSdk::Reset();
  platform::social::SocialSdk::Reset();
  game::TarvoApiClientController::TarvoApiAuthenticated = nullptr;
}

// Does not start the engine, which leaves a test time to change the fixture's options before its
// first call to Engine().
GameplayTest::GameplayTest() {
  std::filesystem::create_directories(dataDir_);
  RegisterComponents();
  ResetProcessState();
}

GameplayTest::~GameplayTest() {
  EndEngine();
  // EndEngine() returns early when no engine runs, so the reset is repeated here for tests that
  // never started one or changed statics after ending it.
  ResetProcessState();
}

engine::Engine& GameplayTest::Engine() {
  if (!engine_) StartEngine();
  return *engine_;
}

// The order matters: the random seed is set before the engine exists, and the preferences are
// written after the engine is made but before the scene loads, so that the town's scripts find
// them when they wake.
void GameplayTest::StartEngine() {
  engine::EngineOptions options;
  options.dataDir = dataDir_.string();
  options.resourceRoot = VANTORA_ASSETS_DIR;
  options.virtualTime = true;
  options.files = files_;
  options.facts.dataPath = options.dataDir;
  engine::Random::Seed(kSeed);
  engine_ = std::make_unique<engine::Engine>(std::move(options));
  if (townIntroductionsSeen_) {
    for (const char* key :
         {"AppfirstInitialized", "ShowedTutorialWelcome", "ShowedTutorialFirstFrame"}) {
      engine::Prefs::SetInt(key, 1);
    }
    engine::Prefs::Save();
  }
  engine::Documents::RegisterScene(engine_->Scenes(), "Main");
  // size_t{0} states plainly that this is an index; a bare 0 could also convert to a pointer.
  engine_->Scenes().Load(size_t{0});
  driver_ = std::make_unique<engine::HeadlessDriver>(*engine_, driverOut_);
  driver_->RunFrames(1);
  if (townIntroductionsSeen_) {
    EXPECT_TRUE(Do("until-idle"));
  } else {
    // The first run's bubbles wait for the player with their hand moving: never idle.
    EXPECT_TRUE(AdvanceUntil(
        [] {
          return game::DataManagerNEW::InitializedDatas() &&
                 platform::ads::AdSdk::CurrentSetup().initialized;
        },
        10));
  }
  // Ads would cover the screen (interstitials between turns, the banner at its foot); the tests
  // that want ads say so. (Set once the start-up is over: failed loads are retried for ever, and
  // until-idle waits for them.)
  platform::ads::AdSdk::SetBannerReady(false);
  platform::ads::AdSdk::SetInterstitialReady(false);
  platform::ads::AdSdk::SetRewardedReady(false);
  // Checked for both kinds of start, since the helpers below read the loaded houses.
  EXPECT_TRUE(game::DataManagerNEW::InitializedDatas());
}

// Ends the game in an orderly way: saves are flushed, background work is given up to 20 seconds to
// finish, and then the engine goes. The files stay in the data directory for a later start.
// Calling it without an engine does nothing.
void GameplayTest::EndEngine() {
  if (!engine_) return;
  // Real time, because virtual time stands still while no frame runs.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  game::DataManagerNEW::FlushSaves();
  while ((game::DataManagerNEW::WorkPending() || game::BackgroundTasks::Pending()) &&
         std::chrono::steady_clock::now() < deadline) {
    // No frame runs here, so work handed to the main thread would otherwise wait for ever and keep
    // the loop going until the deadline.
    async::MainThreadQueue::Instance().Drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  engine_->RequestQuit();
  // The driver refers to the engine, so it goes first.
  driver_.reset();
  engine_.reset();
  ResetProcessState();
}

// Runs one command and gives "" when its last line starts with "ok", otherwise that last line. It
// starts the engine if needed. Use it where a refusal is an expected answer, and Do() where it
// should fail the test.
std::string GameplayTest::Try(const std::string& command) {
  Engine();
  std::ostringstream out;
  // A driver of its own, so the answer is not mixed with the output of the long-lived one.
  engine::HeadlessDriver driver(*engine_, out);
  driver.Execute(command);
  std::string answer = out.str();
  // The search starts before the closing newline. For "a\nok\n", of size 5, it starts at 3, finds
  // the newline at 1 and gives "ok\n". With a single line rfind gives npos, and npos + 1 is 0, so
  // the whole answer is taken.
  const std::string last = answer.substr(answer.rfind('\n', answer.size() - 2) + 1);
  if (last.rfind("ok", 0) == 0) return "";
  return last;
}

bool GameplayTest::Do(const std::string& command) {
  const std::string error = Try(command);
  EXPECT_EQ(error, "") << command;
  return error.empty();
}

// Uses the driver directly, so the engine must already be running.
void GameplayTest::Advance(double seconds) { driver_->Advance(seconds); }

// Asks before each step of 0.05 virtual seconds and once more at the end, so a condition met by
// the last step still counts. Ten seconds are about 200 steps.
bool GameplayTest::AdvanceUntil(const std::function<bool()>& done, double seconds) {
  for (double waited = 0; waited < seconds; waited += 0.05) {
    if (done()) return true;
    Advance(0.05);
  }
  return done();
}

game::GamePlayManager& GameplayTest::Gameplay() { return *game::GamePlayManager::instance(); }

// The index is not checked and must be that of an existing house. Do not keep the reference across
// EndEngine(), which resets the data.
game::HouseData& GameplayTest::House(int houseIndex) {
  return game::HousesSaveData::DataContainer().Houses()[static_cast<size_t>(houseIndex)];
}

// An attribute that the life does not hold counts as 0.
int GameplayTest::Attribute(int houseIndex, EditorUtil::Attribute attribute) {
  const auto& attributes = House(houseIndex).localStoryData.attributes;
  auto found = attributes.find(attribute);
  return found == attributes.end() ? 0 : found->second;
}

// A missing object or label gives a text naming the path, so a failed comparison shows what was
// not found.
std::string GameplayTest::TextAt(const std::string& path) {
  engine::SceneObject* object = Engine().FindByPath(path);
  if (!object) return "<no object at " + path + ">";
  auto* label = object->GetComponentInChildren<engine::Label>(true);
  return label ? label->ShownText() : "<no label at " + path + ">";
}

engine::SceneObject* GameplayTest::TopPopup() {
  auto& stack = game::DataManagerNEW::CurrentBackButtonTarget();
  // Walks from the top of the stack down and skips entries whose object is gone.
  for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
    if (*it) return it->Get();
  }
  return nullptr;
}

// True when a tap on a choice can be expected to work: no blocking panel, no popup, choices
// present, and the active buttons fully grown and interactable. Hidden buttons are passed over.
bool GameplayTest::ChoicesReady() {
  game::MenuManagerNEW* menu = game::MenuManagerNEW::instance();
  if (!menu || menu->GetActivityOfDisablePanel() || TopPopup()) return false;
  game::GamePlayManager& gameplay = Gameplay();
  if (!gameplay.currentChoices) return false;
  for (const auto& button : gameplay.choiceButtons) {
    if (!button->Owner().ActiveSelf()) continue;
    // The scale is a float that grows towards 1, so a value just below it counts as finished.
    if (button->Owner().GetTransform().LocalScale().x < 0.999f) return false;
    if (!button->Button().Interactable()) return false;
  }
  return true;
}

std::string GameplayTest::FramePath(int houseIndex) {
  return "Town/Menu/Map/Content/Frame" + std::to_string(houseIndex);
}

// Opens a house the way a player does: unlock its frame if needed, wait for the panel, scroll the
// map, tap, and accept the start popup. A failed ASSERT leaves this function but not its caller.
void GameplayTest::TapFrame(int houseIndex) {
  Engine();
  game::MenuManagerNEW& menu = *game::MenuManagerNEW::instance();
  game::FrameScript& frame = *menu.framesInMenu.at(static_cast<size_t>(houseIndex));
  if (!frame.isFrameUnlocked) {
    // Opened as the house after a finished one, its first presentation already seen.
    const int best = game::DataManagerNEW::LastSuccessFrameIndex();
    engine::Prefs::SetInt(game::FrameScript::PresentedKey(houseIndex), 1);
    // The index is moved to the house before this one just for the refresh and then put back, so
    // the recorded progress is unchanged.
    game::DataManagerNEW::SetLastSuccessFrameIndex(houseIndex - 1);
    frame.RefreshFrame();
    game::DataManagerNEW::SetLastSuccessFrameIndex(best);
  }
  ASSERT_TRUE(AdvanceUntil([&] { return !menu.GetActivityOfDisablePanel(); }, 20));
  menu.MapSlider(houseIndex);
  ASSERT_TRUE(AdvanceUntil(
      [&] { return !engine::Tweens::IsTweening(menu.contentMap->GetTransform()); }, 20));
  // A refused tap is tried again at the next step until the frame accepts one.
  ASSERT_TRUE(AdvanceUntil([&] { return Try("tap " + FramePath(houseIndex)).empty(); }, 10))
      << "the frame takes no tap";
  const bool opened = AdvanceUntil(
      [&] {
        // This condition also acts: whenever a start popup is on top, it is closed before the
        // panel is checked.
        engine::SceneObject* top = TopPopup();
        if (top && (top->GetComponent<game::PopupGameStartSlides>() ||
                    top->GetComponent<game::PopupGameStart>())) {
          Do("back");  // accepts
        }
        return menu.activePanel == game::MenuManagerNEW::PanelType::GamePlay;
      },
      10);
  ASSERT_TRUE(opened) << "the life did not open";
}

void GameplayTest::OpenHouse(int houseIndex) {
  TapFrame(houseIndex);
  // A popup also ends the wait, since a tutorial may cover the choices; the caller then has to
  // handle it.
  EXPECT_TRUE(AdvanceUntil([this] { return ChoicesReady() || TopPopup(); }, 10));
}

// Foretells what a pick would do to one attribute. The first result whose conditions all hold now
// decides, and later ones are ignored. Its changes are added up, with removals negative: a gain of
// 10 and a removal of 4 give 6. Without a matching result the answer is 0.
int GameplayTest::ChangeIfPicked(const game::ChoiceData& choice, EditorUtil::Attribute attribute) {
  game::ChoiceManager& manager = *game::ChoiceManager::instance();
  for (const game::ChoiceResult& result : choice.results) {
    bool holds = true;
    for (const auto& condition : result.conditions)
      holds = holds && manager.IsConditionMet(condition);
    if (!holds) continue;
    int change = 0;
    for (const auto& c : result.changes) {
      // Two different enums are compared by number, so their attribute values must stay in step.
      if (static_cast<int>(c.type) != static_cast<int>(attribute)) continue;
      // A value that is not an integer counts as 0.
      const int v = game::ContentValue::Integer(c.value).value_or(0);
      change += c.modifier == game::ChoiceResultChange::Modifier::remove ? -v : v;
    }
    return change;
  }
  return 0;
}

// A strategy for a long and successful life: the sum of six attribute changes plus three times the
// change of hp. A choice that adds 2 in all and costs 5 hp scores 2 - 15 = -13; as a story step
// whose first outcome holds it scores 987.
int GameplayTest::Thrive(const game::ChoiceData& choice) {
  game::ChoiceManager& manager = *game::ChoiceManager::instance();
  int score = 0;
  // A story step whose first outcome holds now moves a task on.
  if (choice.isStoryChoice && !choice.results.empty()) {
    bool holds = true;
    for (const auto& condition : choice.results.front().conditions) {
      holds = holds && manager.IsConditionMet(condition);
    }
    if (holds) score += 1000;
  }
  for (auto attribute :
       {EditorUtil::Attribute::b, EditorUtil::Attribute::m, EditorUtil::Attribute::a,
        EditorUtil::Attribute::c, EditorUtil::Attribute::w, EditorUtil::Attribute::h}) {
    score += ChangeIfPicked(choice, attribute);
  }
  score += 3 * ChangeIfPicked(choice, EditorUtil::Attribute::hp);
  return score;
}

// The opposite strategy: losing 8 hp scores 8 and gaining 5 scores -5, so the most harmful choice
// wins.
int GameplayTest::Perish(const game::ChoiceData& choice) {
  return -ChangeIfPicked(choice, EditorUtil::Attribute::hp);
}

// Gives the index of the visible choice with the highest score, or -1 when none can be taken.
int GameplayTest::BestChoice(const Strategy& strategy) {
  game::GamePlayManager& gameplay = Gameplay();
  int best = -1, bestScore = 0;
  for (int i = 0; i < 4; ++i) {
    const game::ChoiceData* choice = gameplay.CurrentChoice(i);
    if (!choice || !gameplay.choiceButtons[static_cast<size_t>(i)]->Owner().ActiveInHierarchy()) {
      continue;
    }
    // A rewarded choice needs an ad: without one ready, the player takes another.
    if (choice->rewarded && !game::MaxController::instance()->IsRewardedReady()) continue;
    const int score = strategy(*choice);
    // The test for best < 0 lets the first candidate in even with a negative score. A tie keeps
    // the lower index.
    if (best < 0 || score > bestScore) best = i, bestScore = score;
  }
  return best;
}

// False means that there was nothing to pick or the tap was refused; the caller may let time pass
// and try again.
bool GameplayTest::PickChoice(const Strategy& strategy) {
  const int best = BestChoice(strategy);
  if (best < 0) return false;
  return Try("tap " + PathOf(Gameplay().choiceButtons[static_cast<size_t>(best)]->Owner())).empty();
}

// Takes one step against the top popup and tells whether it worked. The finish popup is left alone
// with false, because it marks the end of the life for PlayUntilLifeEnds().
bool GameplayTest::HandleTopPopup(const Strategy& strategy) {
  engine::SceneObject* top = TopPopup();
  if (!top) return false;
  if (auto* tutorial = top->GetComponent<game::PopupTutorial>()) {
    // While the text is still being written, back is pressed and the popup is judged anew on the
    // next call.
    if (!tutorial->isTypeWriterCompleted) return Do("back");
    if (tutorial->defaultCloseButton) {
      return Try("tap " + PathOf(tutorial->defaultCloseButton->Owner())).empty();
    }
    // The choices bubble closes with a pick.
    return PickChoice(strategy);
  }
  if (top->GetComponent<game::PopupGameFinish>()) return false;
  if (auto* result = top->GetComponent<game::PopupResult>()) {
    return Try("tap " + PathOf(result->button->Owner())).empty();
  }
  // The other popups (the rating prompt, the all-tasks popup, an offer) close with the back key.
  return Do("back");
}

// Gives the number of choices picked, counting those made in a tutorial bubble, or -1 if the life
// has not ended after 20000 steps.
int GameplayTest::PlayUntilLifeEnds(const Strategy& strategy,
                                    const std::function<void()>& onResult) {
  int picks = 0;
  for (int step = 0; step < 20000; ++step) {
    engine::SceneObject* top = TopPopup();
    if (top && top->GetComponent<game::PopupGameFinish>() && top->ActiveInHierarchy()) return picks;
    if (top && top->ActiveInHierarchy()) {
      // Called before the popup is tapped, so its content can still be examined. If the tap is
      // refused, the same popup comes round again and so does this call.
      if (onResult && top->GetComponent<game::PopupResult>()) onResult();
      // Worked out beforehand, because handling the popup may close it and `top` should not be
      // used after that.
      const bool tutorialPick = top->GetComponent<game::PopupTutorial>() &&
                                top->GetComponent<game::PopupTutorial>()->isTypeWriterCompleted &&
                                !top->GetComponent<game::PopupTutorial>()->defaultCloseButton;
      if (HandleTopPopup(strategy)) {
        if (tutorialPick) ++picks;
        Advance(0.1);
        continue;
      }
    } else if (ChoicesReady() && PickChoice(strategy)) {
      ++picks;
      continue;
    }
    // Nothing could be done in this step, so animations and timers get 0.1 seconds to move on.
    Advance(0.1);
  }
  return -1;
}

// Reads the file from disk as it is now, so a pending save must be finished first. Binary mode
// keeps the bytes unchanged.
std::string GameplayTest::SaveFileJson(const std::string& name) const {
  std::ifstream in(dataDir_ / name, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  return storytest::ReadProtectedText(
      text, std::string(Tarvo::TarvoLibs::Utils::Crypto::kDefaultPassPhrase));
}

std::vector<std::string> GameplayTest::AnalyticsEvents() {
  Engine();
  std::vector<std::string> names;
  for (const auto& line : platform::analytics::AnalyticsSdk::Events()) {
    // at() throws if an event has no name, so a malformed event fails the test.
    names.emplace_back(line.at("name").as_string());
  }
  return names;
}

}  // namespace gameplaytest

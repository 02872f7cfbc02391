/*
 * Decides from the saved progress whether a house's frame is locked, newly open or open, and leads
 * a tap into the story. RefreshFrame runs once the data is ready; a newly open frame is handed to
 * the menu's map slider and stays grey until ShowHand and then OpenLock play the unlocking. A tap
 * goes through a start popup, or directly if the accepted key exists, to StartGamePlay. What was
 * already presented is remembered in preferences, so it carries over between runs.
 */
#include "town/FrameScript.h"

#include <array>

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/document/Template.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "foundation/AudioManager.h"
#include "foundation/CoroutineManagerExtensions.h"
#include "foundation/ExtensionMethods.h"
#include "story/content/MyConstants.h"
#include "story/data/CurrentGameDatas.h"
#include "story/data/DataManagerNEW.h"
#include "story/data/GameProggressSaveData.h"
#include "story/data/HousesSaveData.h"
#include "story/popups/PopupManager.h"
#include "town/MenuManagerNEW.h"
#include "town/PopupGameStart.h"
#include "town/PopupGameStartSlaytOthers.h"
#include "town/PopupGameStartSlaytVezi.h"

namespace game {
namespace {

using Tarvo::TarvoLibs::Utils::AudioManager;
using Tarvo::TarvoLibs::Utils::ExtensionMethods;

constexpr float kGrey = 1.0f / 255;
constexpr const char* kIntroPopups = "Popups/IntroPopups/";
// The three-slide introductions of houses 1 to 9, by house index.
constexpr std::array<const char*, 10> kStartPopups{
    "PopupGameStartVezi",    "PopupGameStartAlyx",   "PopupGameStartViolet", "PopupGameStartRobert",
    "PopupGameStartValeria", "PopupGameStartMariam", "PopupGameStartX43",    "PopupGameStartAadav",
    "PopupGameStartJackie",  "PopupGameStartHenry"};

// Switches the menu's disable panel; without a menu it does nothing.
void Blocker(bool on) {
  if (MenuManagerNEW* menu = MenuManagerNEW::instance()) menu->ChangeActivityOfDisablePanel(on);
}

}  // namespace

std::string FrameScript::StarsShownKey(int houseIndex) {
  return "Frame_" + std::to_string(houseIndex) + "_Star_Animation_Shown";
}

std::string FrameScript::PresentedKey(int houseIndex) {
  return "FrameAnimationShowed_" + std::to_string(houseIndex);
}

std::string FrameScript::PopupAcceptedKey(int houseIndex) {
  return "PopupStarShown_" + std::to_string(houseIndex);
}

void FrameScript::Start() {
  if (DataManagerNEW::InitializedDatas()) {
    RefreshFrame();
    return;
  }
  if (DataManagerNEW* data = DataManagerNEW::instance()) {
    engine::Ref<FrameScript> self(this);
    // The frame may be gone by the time the data is ready, so the handler holds a reference it can
    // test.
    data->OnDataManagerIsReady.Add([self] {
      if (self) self->RefreshFrame();
    });
  }
}

void FrameScript::RefreshFrame() {
  // Started once: a second float would start from a lifted height and drift.
  if (!floating_ && engine::Prefs::HasKey("ShowedTutorialWelcome") &&
      engine::Prefs::HasKey("ShowedTutorialFirstFrame")) {
    floating_ = true;
    engine::Transform& t = Owner().GetTransform();
    // Swings without end between the present height and 5 units above it, 1 s each way.
    engine::Tweens::LocalMoveY(t, t.LocalPosition().y + 5, 1).SetLoops(-1, engine::LoopType::Yoyo);
  }
  auto& houses = HousesSaveData::DataContainer().Houses();
  // The index comes from the scene, so it is checked before it is used on the house list; a bad
  // one is logged and leaves the frame's look and lock as they were.
  if (frameIndex < 0 || static_cast<size_t>(frameIndex) >= houses.size()) {
    engine::Log::Error("Frame " + std::to_string(frameIndex) + " has no house");
    return;
  }
  const HouseData& house = houses[static_cast<size_t>(frameIndex)];
  if (hand) hand->SetActive(false);
  ChangeColor(false);
  // A house opens when it is the next one after the last success or was initialized before. With a
  // last success of 2, frame 3 is open and frame 4 stays locked unless its house was already
  // initialized. The return leaves isFrameUnlocked and the stored stars untouched.
  if (!house.isHouseInitializedBefore && frameIndex > DataManagerNEW::LastSuccessFrameIndex() + 1) {
    if (lockBG) lockBG->SetActive(true);
    return;
  }
  SetStars(GameProggressSaveData::GetCompletedTaskCountByHouse(frameIndex));
  if (!isFrameUnlocked) {
    // Set before the presentation is started, so a later refresh skips this block and goes
    // straight to the open look.
    isFrameUnlocked = true;
    if (house.houseIndex != 0 && !engine::Prefs::HasKey(PresentedKey(house.houseIndex))) {
      if (lockBG) lockBG->SetActive(true);
      // Saved before the presentation begins, so one that is cut short is not repeated in the next
      // run. House 0 has no presentation.
      engine::Prefs::SetInt(PresentedKey(house.houseIndex), 1);
      engine::Prefs::Save();
      if (MenuManagerNEW* menu = MenuManagerNEW::instance()) {
        menu->MapSlider4NewCharacter(house.houseIndex, *this);
      }
      // The lock and the grey look stay for now; OpenLock takes them away at the end of the
      // presentation.
      return;
    }
  }
  if (lockBG) lockBG->SetActive(false);
  ChangeColor(true);
}

void FrameScript::ChangeColor(bool makeColor) {
  for (const auto& image : grayableImages) {
    if (image) image->SetAlpha(makeColor ? 1 : kGrey);
  }
}

// Star i is full when i is below the count: with 2 tasks done, stars 0 and 1 are full and star 2
// is empty. Lists shorter than three and unset entries are skipped.
void FrameScript::SetStars(int completedTaskAmount) {
  for (size_t i = 0; i < 3; ++i) {
    const bool full = static_cast<int>(i) < completedTaskAmount;
    if (i < starsFull.size() && starsFull[i]) starsFull[i]->Owner().SetActive(full);
    if (i < starsEmpty.size() && starsEmpty[i]) starsEmpty[i]->Owner().SetActive(!full);
  }
  engine::Prefs::SetInt(StarsShownKey(frameIndex), completedTaskAmount);
  engine::Prefs::Save();
}

// Bounces the frame, then cross-fades the closed lock into the open one over 0.75 s and hands over
// to OpenLock. The open lock is made active beforehand at an alpha of 1/255.
void FrameScript::ShowHand() {
  engine::Ref<FrameScript> self(this);
  auto opened = [self] {
    Tarvo::TarvoLibs::Utils::CoroutineManagerExtensions::StartCoroutine(OpenLock(self));
  };
  if (imageLockOpen) {
    imageLockOpen->SetAlpha(kGrey);
    imageLockOpen->Owner().SetActive(true);
  }
  ExtensionMethods::BounceAndDoHb(Owner().GetTransform(), [self, opened] {
    if (!self) return;
    if (self->imageLock) {
      self->imageLock->SetAlpha(1);
      engine::UiTweens::Fade(*self->imageLock, 0, 0.75);
    }
    // Without an open-lock image there is no fade to wait for, so the routine is started directly
    // and the presentation still reaches its end.
    if (!self->imageLockOpen) {
      opened();
      return;
    }
    self->imageLockOpen->SetAlpha(0);
    engine::UiTweens::Fade(*self->imageLockOpen, 1, 0.75).OnComplete(opened);
  });
}

// Counted from its start, the lock goes at 0.4 s, the colours come at 0.6 s and the hand at 0.9 s.
// The frame can be destroyed during a wait, so the reference is tested again after each one.
engine::Routine FrameScript::OpenLock(engine::Ref<FrameScript> self) {
  co_await engine::WaitSeconds(0.4);
  if (!self) co_return;
  if (self->imageLockOpen) self->imageLockOpen->Owner().SetActive(false);
  if (self->lockBG) self->lockBG->SetActive(false);
  co_await engine::WaitSeconds(0.2);
  if (!self) co_return;
  self->ChangeColor(true);
  co_await engine::WaitSeconds(0.3);
  if (!self) co_return;
  if (self->hand) {
    self->hand->SetActive(true);
    engine::Tweens::Scale(self->hand->GetTransform(), engine::Vec3{0.6f, 0.6f, 1}, 0.75)
        .SetLoops(-1, engine::LoopType::Yoyo);
  }
  // Runs with or without a hand, as the routine's last step, so that input is given back once the
  // frame is in colour.
  Blocker(false);
}

void FrameScript::ButtonFrame_Clicked() {
  // RefreshFrame sets this flag only after its range check, so frameIndex is a valid house index
  // below.
  if (!isFrameUnlocked) return;
  if (AudioManager* audio = AudioManager::instance()) {
    audio->PlaySound(AudioManager::SoundType::tabloBounce);
  }
  if (engine::Prefs::HasKey(PopupAcceptedKey(frameIndex))) {
    StartGamePlay();
    return;
  }
  PopupManager* popups = PopupManager::instance();
  engine::SceneObject* parent = popups ? popups->resultPopupParent.Get() : nullptr;
  engine::Ref<FrameScript> self(this);
  // All three popups get the same action, which ends where the direct path above does.
  auto startLife = [self] {
    if (self) self->StartGamePlay();
  };
  // House 0 has its own popup class; houses 1 to 9 share another and differ in the template name.
  // Higher indices use the menu's general popup.
  if (frameIndex == 0) {
    engine::Template<PopupGameStartSlaytVezi>(std::string(kIntroPopups) + kStartPopups[0])
        .Instantiate(parent)
        .Init(frameIndex)
        .Show(startLife);
  } else if (frameIndex < static_cast<int>(kStartPopups.size())) {
    engine::Template<PopupGameStartSlaytOthers>(std::string(kIntroPopups) +
                                                kStartPopups[static_cast<size_t>(frameIndex)])
        .Instantiate(parent)
        .Init(frameIndex)
        .Show(startLife);
  } else if (MenuManagerNEW* menu = MenuManagerNEW::instance()) {
    std::string storyName, introText;
    const auto& stories = MyConstants::DICT_RELATION_HOUSE_STORY();
    // House to story, then story to details: if either lookup fails, the name and the text stay
    // empty and the popup is still shown.
    if (auto story = stories.find(frameIndex); story != stories.end()) {
      const auto& all = MyConstants::DICT_STORYDETAILS();
      if (auto found = all.find(story->second); found != all.end()) {
        storyName = found->second.storyName;
        introText = found->second.introText;
      }
    }
    menu->popupGameStart.Instantiate(parent).Init(storyName, introText, frameIndex).Show(startLife);
  }
}

void FrameScript::StartGamePlay() {
  engine::Ref<FrameScript> self(this);
  ExtensionMethods::BounceAndDo(Owner().GetTransform(), [self] {
    if (!self) return;
    if (self->hand) self->hand->SetActive(false);
    // The house is set before the gameplay panel opens, since ShowGamePlay is not told which house
    // to play.
    CurrentGameDatas::currentHouseIndex = self->frameIndex;
    if (MenuManagerNEW* menu = MenuManagerNEW::instance()) menu->ShowGamePlay(true);
  });
}

}  // namespace game

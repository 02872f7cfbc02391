// The town map of the menu panel: the opening chain of a return to the menu, the map slider, the
// first run and the town's tutorials, the unlock sequence of the town objects, the continue-life
// and decoration buttons and the star-count panel.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/Prefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTweens.h"
#include "foundation/AudioManager.h"
#include "foundation/CoroutineManagerExtensions.h"
#include "foundation/ExtensionMethods.h"
#include "foundation/MyUtil.h"
#include "foundation/WaitAndDoUtil.h"
#include "services/shop/PopupAddRemoveController.h"
#include "story/data/CurrentGameDatas.h"
#include "story/data/DataManagerNEW.h"
#include "story/data/GameProggressSaveData.h"
#include "story/data/HousesSaveData.h"
#include "story/popups/PopupManager.h"
#include "town/CoinAnimator.h"
#include "town/DiamondsPanel.h"
#include "town/FrameScript.h"
#include "town/MenuManagerNEW.h"
#include "town/MenuManagerNEWParts.h"
#include "town/PopupIntro.h"
#include "town/ProgressBarStar.h"
#include "town/TownObject.h"
#include "town/TutorialManager.h"

namespace game {
namespace {

using namespace menu_parts;

using Tarvo::TarvoLibs::Utils::AudioManager;
using Tarvo::TarvoLibs::Utils::CoroutineManagerExtensions;
using Tarvo::TarvoLibs::Utils::ExtensionMethods;
using Tarvo::TarvoLibs::Utils::MyUtil;
using Tarvo::TarvoLibs::Utils::WaitAndDoUtil;

// Where a town object stands once slid into view: the screen's height from its bottom, above
// the look chooser.
constexpr float kFurnitureInViewHeight = 600;

// The key that marks a town object as already presented, for example "TownFurnitureAnimated_3" for
// objectIndex 3. The text is stored on the device, so changing it would make objects that were
// already presented count as new.
std::string FurniturePresented(int objectIndex) {
  return "TownFurnitureAnimated_" + std::to_string(objectIndex);
}

// Borrows the key from FrameScript, so that the frame and this chain read and write the same
// stored count.
std::string StarsShown(int houseIndex) { return FrameScript::StarsShownKey(houseIndex); }

}  // namespace

// Puts 0 at the screen's centre and counts a tenth of the screen's height as one unit. On a screen
// 1920 high, a world height of 1920 gives (1920 - 960) / 192 = 5.
float MenuManagerNEW::MapHeightOf(float worldHeight) {
  const float screen = engine::UiSystem::Current().ScreenSize().y;
  return (worldHeight - screen / 2) / (screen / 10);
}

// The inverse of MapHeightOf: on a screen 1920 high, 5 gives 960 + 5 * 192 = 1920. Both read the
// current screen size, so a value converted to world height should not be kept across a change of
// screen.
float MenuManagerNEW::WorldHeightOf(float mapHeight) {
  const float screen = engine::UiSystem::Current().ScreenSize().y;
  return screen / 2 + mapHeight * (screen / 10);
}

// Answers null for an index outside the list instead of failing. Callers count on this, because
// "the house after the last successful one" can lie past the last frame.
FrameScript* MenuManagerNEW::Frame(int houseIndex) const {
  if (houseIndex < 0 || static_cast<size_t>(houseIndex) >= framesInMenu.size()) return nullptr;
  return framesInMenu[static_cast<size_t>(houseIndex)].Get();
}

// --- the town map

void MenuManagerNEW::ShowMenu(bool isChangeBgMusic, bool animateStarAndFrame) {
  // The queue is emptied before any branch below opens something, so popups left from the previous
  // screen do not mix with the intro, a tutorial or the opening chain.
  if (PopupManager* popups = PopupManager::instance()) popups->ResetPopupQuee();
  if (isChangeBgMusic) ChangeMusic(AudioManager::BgMusicTypes::townBG);
  if (IsFirstRun()) {
    // The first-run intro ends by calling TownInitialize.
    popupIntro.Instantiate(PopupLayer());
    return;
  }
  // -1 means that no house has been completed yet. The stored key keeps this tutorial to one
  // showing, after which the same player goes on to the branches below.
  if (DataManagerNEW::LastSuccessFrameIndex() == -1 &&
      !engine::Prefs::HasKey("ShowedTutorialFirstFrame")) {
    ShowTutorialFirstFrame();
    return;
  }
  // Without the opening chain nothing later in this method would take the input blocker off, so it
  // is released here.
  if (!animateStarAndFrame) {
    ChangeActivityOfDisablePanel(false);
    return;
  }
  if (PopupAddRemoveController* offers = PopupAddRemoveController::instance()) {
    CoroutineManagerExtensions::StartCoroutine(offers->ControlOfferPopups());
  }
  // The chain reads saved progress, so it starts only once the data is there. Otherwise it is hung
  // on the ready event, with a Ref that is checked in case the manager is gone by then.
  if (DataManagerNEW::InitializedDatas()) {
    ControlStarAnimationNeeded();
  } else if (DataManagerNEW* data = DataManagerNEW::instance()) {
    engine::Ref<MenuManagerNEW> self(this);
    data->OnDataManagerIsReady.Add([self] {
      if (self) self->ControlStarAnimationNeeded();
    });
  }
}

// Decides whether the house played last has new stars to show. Each path leads on to
// AnimateTaptoUnlock, directly or after the stars, so the rest of the chain still runs when there
// is nothing to animate.
void MenuManagerNEW::ControlStarAnimationNeeded() {
  const int h = CurrentGameDatas::currentHouseIndex;
  const auto& houses = HousesSaveData::DataContainer().Houses();
  FrameScript* frame = Frame(h);
  if (!frame || static_cast<size_t>(h) >= houses.size()) {
    AnimateTaptoUnlock();
    return;
  }
  if (frame->hand) frame->hand->SetActive(false);
  // Skips a house that was never initialized and lies beyond the next one in line. With the last
  // success at 2, house 3 goes on to the star check, while an uninitialized house 4 is passed
  // over.
  if (!houses[static_cast<size_t>(h)].isHouseInitializedBefore &&
      h > DataManagerNEW::LastSuccessFrameIndex() + 1) {
    AnimateTaptoUnlock();
    return;
  }
  // The stored count is what the player has already seen and `stars` is what is earned now. With 1
  // shown and 3 earned, two stars are animated; with equal counts the frame is just set to its
  // stars.
  const int shown = engine::Prefs::GetInt(StarsShown(h), 0);
  const int stars = GameProggressSaveData::GetCompletedTaskCountByHouse(h);
  if (shown >= stars) {
    frame->SetStars(stars);
    AnimateTaptoUnlock();
    return;
  }
  ChangeActivityOfDisablePanel(true);
  engine::Ref<MenuManagerNEW> self(this);
  GotoFrame(h, 0, [self, h, shown, stars] {
    if (self) self->MakeStarAnimation(h, shown, stars);
  });
}

void MenuManagerNEW::MakeStarAnimation(int houseIndex, int shown, int stars) {
  // Stored before the animation starts, so leaving the game halfway does not replay the same stars
  // at the next return.
  engine::Prefs::SetInt(StarsShown(houseIndex), stars);
  engine::Prefs::Save();
  engine::Ref<FrameScript> frame(Frame(houseIndex));
  if (!frame) {
    AnimateTaptoUnlock();
    return;
  }
  // Collects the empty slots the new stars belong to: with 1 shown and 3 earned, slots 1 and 2. A
  // missing slot adds a null entry, which keeps the later targets in their places.
  std::vector<engine::Ref<engine::SceneObject>> targets;
  for (int i = shown; i < stars && static_cast<size_t>(i) < frame->starsEmpty.size(); ++i) {
    const auto& star = frame->starsEmpty[static_cast<size_t>(i)];
    targets.emplace_back(star ? &star->Owner() : nullptr);
  }
  engine::Ref<MenuManagerNEW> self(this);
  // The frame takes its final stars only when the animation reports its end, and then the chain
  // goes on. Without a CoinAnimator this runs at once, so the chain does not stop.
  auto landed = [self, frame, stars] {
    if (frame) frame->SetStars(stars);
    if (self) self->AnimateTaptoUnlock();
  };
  if (CoinAnimator) {
    CoinAnimator->AnimateStars(stars - shown, std::move(targets), std::move(landed));
  } else {
    landed();
  }
  if (progressBarStar) progressBarStar->IncreaseProgressValue();
}

// The search follows list order and returns a position in townFurnObjects. The presented key uses
// the object's own objectIndex instead, so the two numbers must not be exchanged.
int MenuManagerNEW::FirstAffordableTownObject(bool unpresentedOnly) const {
  for (size_t i = 0; i < townFurnObjects.size(); ++i) {
    const TownObject* object = townFurnObjects[i].Get();
    if (!object || object->IndexBoughtedObject() != -1) continue;
    if (unpresentedOnly && engine::Prefs::HasKey(FurniturePresented(object->objectIndex))) {
      continue;
    }
    if (object->IsHavingEnoughStar()) return static_cast<int>(i);
  }
  return -1;
}

// Second step of the opening chain: it presents at most one object per run, and further affordable
// ones wait for a later run. With none left it goes straight to the next house.
void MenuManagerNEW::AnimateTaptoUnlock() {
  const int index = FirstAffordableTownObject(true);
  if (index < 0) {
    AnimateLastOrNextFrame(0);
    return;
  }
  ChangeActivityOfDisablePanel(true);
  // Marked before the slide, so an interrupted presentation is not repeated by the chain. The
  // decoration button ignores this mark and can still lead to the object.
  engine::Prefs::SetInt(
      FurniturePresented(townFurnObjects[static_cast<size_t>(index)]->objectIndex), 1);
  engine::Prefs::Save();
  engine::Ref<MenuManagerNEW> self(this);
  SlideMapToMiddleForFurniture(index, [self, index] {
    if (!self) return;
    self->PresentTownObject(
        index,
        [self] {
          // Runs when the hand starts, not when it ends, so the 2 s delay leaves the hand some
          // time on screen before the map slides away.
          if (self) self->AnimateLastOrNextFrame(2);
        },
        nullptr);
  });
}

void MenuManagerNEW::PresentTownObject(int index, Action onHand, Action onHandFinished) {
  engine::Ref<MenuManagerNEW> self(this);
  // `index` must be a valid position in townFurnObjects, because at() throws on a bad one. The
  // callers here pass a result of FirstAffordableTownObject that they have checked for -1.
  WaitAndDoUtil::WaitAndDoRealtimeHb(this, 0.75f, [self, index, onHand, onHandFinished] {
    if (!self) return;
    engine::Ref<TownObject> object = self->townFurnObjects.at(static_cast<size_t>(index));
    if (!object) return;
    if (index != 0) {
      ExtensionMethods::BounceAndDoHb(object->realImageInactive->GetTransform(),
                                      [object, onHand, onHandFinished] {
                                        if (!object) return;
                                        object->AnimateHand(4, onHandFinished);
                                        if (onHand) onHand();
                                      });
      return;
    }
    // Object 0 waits for the player: its look chooser's first closing moves the town on.
    if (object->goImageHighlight) {
      if (auto* image = object->goImageHighlight->GetComponent<engine::Image>()) {
        image->SetEnabled(true);
      }
    }
    if (self->bgShadowFurn0) self->bgShadowFurn0->SetActive(true);
    object->AnimateHand(-1, nullptr);
    // Neither callback runs for object 0, so the chain pauses here. The blocker has to come off at
    // this point, or the player could not tap the object the hand points at.
    self->ChangeActivityOfDisablePanel(false);
  });
}

void MenuManagerNEW::AnimateLastOrNextFrame(float delay) {
  // With no success yet, -1 + 1 gives house 0. After the last house the index has no frame: the
  // map goes to the last one, the refresh is skipped and the blocker still comes off.
  const int next = DataManagerNEW::LastSuccessFrameIndex() + 1;
  engine::Ref<MenuManagerNEW> self(this);
  GotoFrame(next, delay, [self, next] {
    if (!self) return;
    if (FrameScript* frame = self->Frame(next)) frame->RefreshFrame();
    self->ChangeActivityOfDisablePanel(false);
  });
}

// The callback comes after the delay, the slide and a further 0.5 s. With a delay of 2 s and a
// slide of 0.9 s that makes about 3.4 s.
void MenuManagerNEW::GotoFrame(int gotoFrameIndex, float delay, Action onGoComleted) {
  engine::Ref<MenuManagerNEW> self(this);
  WaitAndDoUtil::WaitAndDoRealtimeHb(this, delay, [self, gotoFrameIndex, onGoComleted] {
    if (!self) return;
    self->MapSlider(gotoFrameIndex, [self, onGoComleted] {
      WaitAndDoUtil::WaitAndDoRealtimeHb(self.Get(), 0.5f, [onGoComleted] {
        if (onGoComleted) onGoComleted();
      });
    });
  });
}

void MenuManagerNEW::MapSlider(int houseIndex, Action onCompleted) {
  if (!contentMap) {
    // With no map to move, the slide counts as finished at once, so callers that release the
    // blocker in their completion still do so.
    if (onCompleted) onCompleted();
    return;
  }
  engine::Transform& content = contentMap->GetTransform();
  engine::Ref<MenuManagerNEW> self(this);
  // Two tweens must not drive the same content. The waiting entry repeats the whole call later, so
  // its distance and duration are measured from where the map stands then.
  if (engine::Tweens::IsTweening(content)) {
    waitingForSlide_.push_back([self, houseIndex, onCompleted = std::move(onCompleted)] {
      if (self) self->MapSlider(houseIndex, onCompleted);
    });
    return;
  }
  // Takes the shorter of the two lists, so the index is valid in both. With 20 frames and 18
  // heights, house 19 uses entry 17; index -1 or an empty list gives height 0.
  const int frames =
      static_cast<int>(std::min(framesInMenu.size(), listSlideMapTargetPositionY.size()));
  const int k = std::min(frames - 1, houseIndex);
  const float target = k < 0 ? 0 : listSlideMapTargetPositionY[static_cast<size_t>(k)];
  // The duration grows with the distance, which keeps the speed even: from height 2 to a table
  // value of -4 is 6 units, so 6 * 0.15 = 0.9 s.
  const float seconds = std::fabs(MapHeightOf(content.Position().y) - target) * 0.15f;
  engine::Tweens::MoveY(content, WorldHeightOf(target * MyUtil::GetScaleFactor()), seconds)
      .OnComplete([self, onCompleted] {
        // If the manager is gone there is no waiting list to serve, but the caller's completion is
        // still run.
        if (self) {
          self->EndSlide(onCompleted);
        } else if (onCompleted) {
          onCompleted();
        }
      });
  if (AudioManager* audio = AudioManager::instance()) {
    audio->PlaySound(AudioManager::SoundType::kaymaSesi, seconds >= 0.5f ? 0.5f : 0.1f);
  }
}

// The completion goes first so that a chain can start its next slide ahead of the waiting ones.
// Each finished slide releases at most one waiting entry, and the others follow as later slides
// end.
void MenuManagerNEW::EndSlide(const Action& onCompleted) {
  if (onCompleted) onCompleted();
  // The first slide asked for meanwhile runs now, unless the completion started one itself.
  if (waitingForSlide_.empty() || !contentMap ||
      engine::Tweens::IsTweening(contentMap->GetTransform())) {
    return;
  }
  // Taken out of the list before it is called, because the call can itself change the list.
  const Action next = std::move(waitingForSlide_.front());
  waitingForSlide_.erase(waitingForSlide_.begin());
  next();
}

void MenuManagerNEW::MapSlider4NewCharacter(int houseIndex, FrameScript& frame) {
  ChangeActivityOfDisablePanel(true);
  // Held as a Ref because the frame could be destroyed while the map is still sliding.
  engine::Ref<FrameScript> shown(&frame);
  MapSlider(houseIndex, [shown] {
    if (shown) shown->ShowHand();
  });
}

void MenuManagerNEW::SlideMapToMiddleForFurniture(int index, Action onCompleted) {
  engine::Transform& content = contentMap->GetTransform();
  engine::Ref<MenuManagerNEW> self(this);
  if (engine::Tweens::IsTweening(content)) {
    waitingForSlide_.push_back([self, index, onCompleted = std::move(onCompleted)] {
      if (self) self->SlideMapToMiddleForFurniture(index, onCompleted);
    });
    return;
  }
  if (AudioManager* audio = AudioManager::instance()) {
    audio->PlaySound(AudioManager::SoundType::kaymaSesi);
  }
  // Read only after the check for a running slide, since the object moves with the map and its
  // height would be out of date by the time a waiting request runs.
  const float objectHeight =
      townFurnObjects.at(static_cast<size_t>(index))->Owner().GetTransform().Position().y;
  // An object at height 1000 asks for a shift of 600 - 1000 = -400, which moves the map down. Near
  // the map's ends the shift is cut, so the object may stop short of that height.
  const float target =
      content.LocalPosition().y + ClampedMapShift(kFurnitureInViewHeight - objectHeight);
  engine::Tweens::LocalMoveY(content, target, 0.5).OnComplete([self, onCompleted] {
    if (self) {
      self->EndSlide(onCompleted);
    } else if (onCompleted) {
      onCompleted();
    }
  });
}

float MenuManagerNEW::ClampedMapShift(float shift) const {
  engine::SceneObject* view = contentMap->Parent();
  if (!view) return shift;
  const engine::RectTransform& content = engine::RectTransform::Of(*contentMap);
  const engine::Rect map = content.WorldRect();
  const engine::Rect shown = engine::RectTransform::Of(*view).WorldRect();
  // World height per unit of local height, used to turn gaps measured in the world into local
  // shifts. A content of zero height counts as 1, which avoids a division by zero.
  const float perLocal = content.Size().y > 0 ? map.height / content.Size().y : 1;
  if (perLocal <= 0) return shift;
  // The map's top stays at or over the view's, its bottom at or under the view's.
  const float lowest = (shown.MaxY() - map.MaxY()) / perLocal;
  const float highest = (shown.y - map.y) / perLocal;
  // With a view from 0 to 1920, a map from -500 to 2500 and a scale of 1, the limits are -580 and
  // 500, so a shift of 700 becomes 500. If the map is shorter than the view the limits cross, and
  // `lowest` wins, which lines up the tops.
  return std::min(std::max(shift, lowest), std::max(lowest, highest));
}

void MenuManagerNEW::Test_MapSlider(int houseIndex) {
  listSlideMapTargetPositionY = testListSlideMapTargetPositionY;
  MapSlider(houseIndex);
  ChangeActivityOfDisablePanel(false);
}

// --- the first run and the town's tutorials

void MenuManagerNEW::TownInitialize() {
  // Saved before the map tour starts, so quitting during the tour does not bring the intro back.
  engine::Prefs::SetInt(kFirstRunDoneKey, 1);
  engine::Prefs::Save();
  ChangeActivityOfDisablePanel(true);
  CoroutineManagerExtensions::StartCoroutine(FirstTownAnim(engine::Ref<MenuManagerNEW>(this)));
}

// The waits are fixed times, not tied to the ends of the slides. If the way to house 4 is still
// running when the second slide is asked for, that one waits its turn in MapSlider. The Ref is
// checked after each wait because the manager can be destroyed meanwhile.
engine::Routine MenuManagerNEW::FirstTownAnim(engine::Ref<MenuManagerNEW> self) {
  co_await engine::WaitSeconds(0.5);
  if (!self) co_return;
  self->MapSlider(4);
  co_await engine::WaitSeconds(3.75);
  if (!self) co_return;
  self->MapSlider(0);
  co_await engine::WaitSeconds(3.5);
  if (self) self->ShowTutorialWelcome();
}

void MenuManagerNEW::ShowTutorialWelcome() {
  TutorialManager* tutorial = TutorialManager::instance();
  FrameScript* frame0 = Frame(0);
  engine::Ref<MenuManagerNEW> self(this);
  // TownInitialize turned the blocker on, so this path must release it as well when the bubble
  // cannot be shown.
  if (!tutorial || !frame0) {
    ChangeActivityOfDisablePanel(false);
    return;
  }
  tutorial->ShowTutorialWelcome(*frame0, [self] {
    if (self) self->ChangeActivityOfDisablePanel(false);
  });
}

void MenuManagerNEW::ShowTutorialFirstFrame() {
  ChangeActivityOfDisablePanel(true);
  engine::Ref<MenuManagerNEW> self(this);
  MapSlider(0, [self] {
    TutorialManager* tutorial = TutorialManager::instance();
    FrameScript* frame0 = self ? self->Frame(0) : nullptr;
    // Shared by both outcomes: even when the tutorial cannot be shown, the blocker is released and
    // the key is set, so the next ShowMenu does not stop here again.
    auto closed = [self] {
      if (self) self->ChangeActivityOfDisablePanel(false);
      engine::Prefs::SetInt("ShowedTutorialFirstFrame", 1);
    };
    if (tutorial && frame0) {
      tutorial->ShowHandPanel(*frame0, std::move(closed));
    } else {
      closed();
    }
  });
}

// --- the menu's buttons

void MenuManagerNEW::SetVisibilityOfButtonContinueLife() {
  if (!canvasGroupButtonContinueLife) return;
  if (!engine::Prefs::HasKey("c_launch_life")) {
    canvasGroupButtonContinueLife->SetAlpha(0);
    return;
  }
  canvasGroupButtonContinueLife->Owner().SetActive(true);
  // Drops a fade still running on the group, so that two tweens do not set the same alpha.
  engine::Tweens::Kill(*canvasGroupButtonContinueLife);
  engine::Ref<MenuManagerNEW> self(this);
  engine::UiTweens::Fade(*canvasGroupButtonContinueLife, 1, kFadeInSeconds)
      .SetDelay(kFadeInDelay)
      .OnComplete([self] {
        // Reached 0.7 + 0.5 = 1.2 s after the call. Until then this method leaves the button's
        // interactable state as it was.
        if (!self) return;
        self->animPlaying = false;
        if (self->buttonContinueLife) self->buttonContinueLife->SetInteractable(true);
      });
}

void MenuManagerNEW::ButtonContinueLife_Clicked() {
  // Blocks a second tap at once, before the waits and the slide, so the frame is not opened twice.
  if (buttonContinueLife) buttonContinueLife->SetInteractable(false);
  ChangeActivityOfDisablePanel(true);
  const int next = DataManagerNEW::LastSuccessFrameIndex() + 1;
  engine::Ref<MenuManagerNEW> self(this);
  WaitAndDoUtil::WaitAndDoRealtimeHb(this, 0.1f, [self, next] {
    if (!self) return;
    self->MapSlider(next, [self, next] {
      WaitAndDoUtil::WaitAndDoRealtimeHb(self.Get(), 0.1f, [self, next] {
        if (!self) return;
        if (FrameScript* frame = self->Frame(next)) frame->ButtonFrame_Clicked();
        self->ChangeActivityOfDisablePanel(false);
      });
    });
  });
}

void MenuManagerNEW::SetVisibilityOfButtonDecoration(MakeControl makeControl) {
  if (makeControl == MakeControl::MustMakeControl) makeControlVisibilityOfButtonDecoration = true;
  // The search through the town objects runs only when asked for, and other calls reuse the stored
  // answer. The flag starts as true, so the first call does search.
  if (makeControlVisibilityOfButtonDecoration) {
    makeControlVisibilityOfButtonDecoration = false;
    enaughStarForVisibilityOfButtonDecoration = false;
    // Objects already presented count too: the button stays useful until each affordable object
    // has been given a look.
    if (FirstAffordableTownObject(false) >= 0) {
      enaughStarForVisibilityOfButtonDecoration = true;
      AnimateButtonShowDecoration();
    }
  }
  if (!buttonShowDecoration) return;
  if (!enaughStarForVisibilityOfButtonDecoration) {
    buttonShowDecoration->Owner().SetActive(false);
    return;
  }
  engine::Ref<MenuManagerNEW> self(this);
  ShowButton(imageButtonShowDecoration.Get(), buttonShowDecoration, [self] {
    if (self) self->animPlaying = false;
  });
}

void MenuManagerNEW::AnimateButtonShowDecoration() {
  if (!imageButtonShowDecoration) return;
  engine::Transform& t = imageButtonShowDecoration->Owner().GetTransform();
  engine::Tweens::Kill(t);
  // A killed pulse leaves the scale where it was. Without the reset, a pulse stopped at 1.1 would
  // from then on swing between 1.1 and 1.15 instead of 1 and 1.15.
  t.SetLocalScale({1, 1, 1});
  engine::Tweens::Scale(t, engine::Vec3{1.15f, 1.15f, 1}, 0.75)
      .SetLoops(-1, engine::LoopType::Yoyo);
}

void MenuManagerNEW::ButtonShowDecoration_Clicked() {
  if (buttonShowDecoration) buttonShowDecoration->SetInteractable(false);
  const int index = FirstAffordableTownObject(false);
  if (index < 0) return;
  engine::Ref<MenuManagerNEW> self(this);
  SlideMapToMiddleForFurniture(index, [self, index] {
    if (!self) return;
    // No onHand is passed, so unlike in the opening chain the map stays at the object instead of
    // sliding on to the next house.
    self->PresentTownObject(index, nullptr, [self] {
      if (self && self->buttonShowDecoration) self->buttonShowDecoration->SetInteractable(true);
    });
  });
}

// --- the star-count panel

void MenuManagerNEW::ShowStarCount() {
  if (!collectedStarPanelValue) return;
  collectedStarPanelValue->SetText(
      std::to_string(GameProggressSaveData::DataContainer().TotalCompletedTasks()));
}

engine::Routine MenuManagerNEW::AnimateStarPanel(engine::Ref<MenuManagerNEW> self) {
  if (!self) co_return;
  if (self->horizontalLayoutGroupGemandSarPanel) {
    // The layout group would place its children itself, so it is switched off while the star panel
    // is moved by hand to the gem panel's position.
    self->horizontalLayoutGroupGemandSarPanel->SetEnabled(false);
  }
  co_await engine::WaitSeconds(0.25);
  if (!self) co_return;
  if (self->diamondsPanel) {
    self->diamondsPanel->Hide();
    if (self->collectedStarPanel) {
      self->collectedStarPanel->Owner().GetTransform().SetLocalPosition(
          self->diamondsPanel->Owner().GetTransform().LocalPosition());
    }
  }
  co_await engine::WaitSeconds(0.5);
  if (!self) co_return;
  self->ShowHideStarPanel(StarPanelVisibilitySetting::Show);
  co_await engine::WaitSeconds(1);
  if (!self) co_return;
  for (engine::Graphic* g : {static_cast<engine::Graphic*>(self->collectedStarPanelStar.Get()),
                             static_cast<engine::Graphic*>(self->collectedStarPanelValue.Get())}) {
    if (!g) continue;
    // Relative and played there and back: a scale of 1 goes to 1.1 in 0.25 s and returns in
    // another 0.25 s.
    engine::Tweens::Scale(g->Owner().GetTransform(), engine::Vec3{0.1f, 0.1f, 0.1f}, 0.25)
        .SetRelative()
        .SetLoops(2, engine::LoopType::Yoyo);
  }
  co_await engine::WaitSeconds(0.125);
  if (!self) co_return;
  // The number changes 0.125 s into the swelling, halfway up, so the new total appears as part of
  // the pulse.
  self->ShowStarCount();
  co_await engine::WaitSeconds(1.5);
  if (!self) co_return;
  self->ShowHideStarPanel(StarPanelVisibilitySetting::Hide);
  if (self->diamondsPanel) self->diamondsPanel->Show();
  co_await engine::WaitSeconds(0.75);
  if (!self) co_return;
  if (self->horizontalLayoutGroupGemandSarPanel) {
    self->horizontalLayoutGroupGemandSarPanel->SetEnabled(true);
  }
  // The player may have left the menu during the roughly 4 s this takes, so the star panel is
  // brought back only if the menu is still the active panel.
  if (self->activePanel == PanelType::Menu) {
    if (self->diamondsPanel) self->diamondsPanel->Show();
    self->ShowHideStarPanel(StarPanelVisibilitySetting::Show);
  }
}

}  // namespace game

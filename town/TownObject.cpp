/*
 * Shows a piece of furniture as locked or bought and handles the taps on it. Start reads the
 * stored look and lays the object out as soon as the story data is ready, then follows progress
 * changes to refresh the star bar. Both taps go through SlideHere, which blocks input by way of
 * the menu's panel, moves the map and only then opens the chooser. Callbacks that may outlive the
 * object hold a Ref to it and test that before use.
 */
#include "town/TownObject.h"

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/tween/Tweens.h"
#include "foundation/AudioManager.h"
#include "foundation/WaitAndDoUtil.h"
#include "services/analytics/FirebaseEventController.h"
#include "story/data/DataManagerNEW.h"
#include "story/data/GameProggressSaveData.h"
#include "story/popups/PopupManager.h"
#include "town/MenuManagerNEW.h"
#include "town/PopupCollectMoreStar.h"
#include "town/PopupTownObjectSelectionPanel.h"

namespace game {
namespace {

using Tarvo::TarvoLibs::Utils::AudioManager;
using Tarvo::TarvoLibs::Utils::WaitAndDoUtil;

// Object 3 is stored under "TownObject_3". Changing this format would make bought objects look
// locked again.
std::string LookKey(int objectIndex) { return "TownObject_" + std::to_string(objectIndex); }

// Null when there is no PopupManager; the popup templates are then instantiated with a null
// parent.
engine::SceneObject* PopupLayer() {
  PopupManager* popups = PopupManager::instance();
  return popups ? popups->resultPopupParent.Get() : nullptr;
}

}  // namespace

engine::Button* TownObject::GoImageActiveButton() const {
  return goImageActive ? goImageActive->GetComponent<engine::Button>() : nullptr;
}

int TownObject::IndexBoughtedObject() const {
  return engine::Prefs::GetInt(LookKey(objectIndex), -1);
}

void TownObject::SetIndexBoughtedObject(int look) {
  engine::Prefs::SetInt(LookKey(objectIndex), look);
  engine::Prefs::Save();
}

// The index has to be set in the scene: the default of -1 turns into a huge size_t, and at()
// throws std::out_of_range.
int TownObject::Threshold() const { return starAmounts.at(static_cast<size_t>(objectIndex)); }

// Capped so that the display never exceeds the goal: for object 2, threshold 7, nine completed
// tasks count as 7 and five as 5.
int TownObject::CalculateStarAmount() const {
  return std::min(GameProggressSaveData::DataContainer().TotalCompletedTasks(), Threshold());
}

bool TownObject::IsHavingEnoughStar() const { return CalculateStarAmount() >= Threshold(); }

void TownObject::Start() {
  lookAtStart_ = IndexBoughtedObject();
  engine::Ref<TownObject> self(this);
  if (DataManagerNEW::InitializedDatas()) {
    Layout();
  } else if (DataManagerNEW* data = DataManagerNEW::instance()) {
    // Without the data the star total is not ready to be shown, so the layout waits for the event.
    // The object may be destroyed before it fires, hence the Ref.
    data->OnDataManagerIsReady.Add([self] {
      if (self) self->Layout();
    });
  }
  GameProggressSaveData::OnGameProggresDataChanged.Add([self] {
    if (self) self->SetProgressBar();
  });
}

void TownObject::Layout() {
  if (lookAtStart_ < 0) {
    parentImageInactive->SetActive(true);
    goImageActive->SetActive(false);
    SetProgressBar();
    return;
  }
  parentImageInactive->SetActive(false);
  goImageActive->SetActive(true);
  ShowLook(lookAtStart_);
}

// Needs a live menu and a table entry for this object and look; at() throws on an index outside
// the tables.
void TownObject::ShowLook(int look) {
  MenuManagerNEW& menu = *MenuManagerNEW::instance();
  const auto index = static_cast<size_t>(objectIndex);
  const auto at = static_cast<size_t>(look);
  imageActive->SetSprite(menu.townObjectSprites.at(index).imageList.at(at));
  for (const auto& extra : imageActiveExtras) {
    extra->SetSprite(menu.townObjectExtraSprites.at(index).imageList.at(at));
  }
}

void TownObject::SetProgressBar() {
  const int stars = CalculateStarAmount();
  const int threshold = Threshold();
  if (stars >= threshold) {
    tapToUnlock->SetActive(true);
    proggressBar->SetActive(false);
    return;
  }
  tapToUnlock->SetActive(false);
  proggressBar->SetActive(true);
  textStar->SetText(std::to_string(stars) + "/" + std::to_string(threshold));
  // Division by zero cannot occur, since this point is reached only with fewer stars than the
  // threshold. The casts avoid integer division: 5 of 7 stars fill about 0.71 of the bar, not 0.
  starProgressValue->SetFillAmount(static_cast<float>(stars) / static_cast<float>(threshold));
}

void TownObject::SlideHere(Action then) {
  MenuManagerNEW& menu = *MenuManagerNEW::instance();
  const bool blocker = menu.GetActivityOfDisablePanel();
  menu.ChangeActivityOfDisablePanel(true);
  engine::Ref<TownObject> self(this);
  engine::Ref<MenuManagerNEW> menuRef(&menu);
  menu.SlideMapToMiddleForFurniture(objectIndex, [self, menuRef, blocker, then] {
    // The blocker is restored even if this object has gone, so the menu does not stay blocked. It
    // comes before `then`, which may open a popup, and the test on `self` lets the actions use it
    // unchecked.
    if (menuRef) menuRef->ChangeActivityOfDisablePanel(blocker);
    if (self) then();
  });
}

void TownObject::OpenChooser(bool isBought) {
  auto& chooser = popupSelectionPanel.Instantiate(PopupLayer());
  chooser.Init(*this, isBought).Show(nullptr);
}

void TownObject::ButtonImageInactive_Clicked() {
  const int stars = CalculateStarAmount();
  const int threshold = Threshold();
  if (stars < threshold) {
    // With 5 of 7 stars the text reads "Collect 2 more stars to unlock"; with 6 it uses the
    // singular "star".
    const int missing = threshold - stars;
    auto& popup = popupCollectMoreStar.Instantiate(PopupLayer());
    popup
        .Init("Collect " + std::to_string(missing) + " more " + (missing == 1 ? "star" : "stars") +
                  " to unlock",
              stars, threshold)
        .Show(nullptr);
    return;
  }
  // The event counts objects from 1, so index 0 is reported as 1.
  FirebaseEventController::SendFirebaseEvent(FirebaseEventKeys::c_unlock_item_, objectIndex + 1,
                                             true);
  engine::Ref<engine::SceneObject> smoke(&animatorSmoke.Instantiate(realImageInactive.Get()));
  // The smoke is removed after 2 s of real time, unless it has already been destroyed by then.
  WaitAndDoUtil::WaitAndDoRealtimeHb(this, 2, [smoke] {
    if (smoke) engine::Destroy(*smoke);
  });
  if (AudioManager* audio = AudioManager::instance()) {
    audio->PlaySound(AudioManager::SoundType::townItemChange);
  }
  engine::Ref<TownObject> self(this);
  // The pictures are swapped only after the map has arrived, so the player sees the change happen.
  SlideHere([self] {
    self->parentImageInactive->SetActive(false);
    self->goImageActive->SetActive(true);
    if (MenuManagerNEW* menu = MenuManagerNEW::instance(); menu && menu->bgShadowFurn0) {
      menu->bgShadowFurn0->SetActive(false);
    }
    self->OpenChooser(false);
  });
}

void TownObject::ButtonImageActive_Clicked() {
  engine::Ref<TownObject> self(this);
  SlideHere([self] {
    self->parentImageInactive->SetActive(false);
    self->OpenChooser(true);
  });
}

void TownObject::AnimateHand(int loop, Action OnFinished) {
  hand->SetActive(true);
  // The completion callback holds its own Ref to the hand, so `OnFinished` still runs when the
  // hand has been destroyed; an empty `OnFinished` is allowed.
  engine::Ref<engine::SceneObject> handRef = hand;
  engine::Tweens::Scale(hand->GetTransform(), engine::Vec3{0.6f, 0.6f, 1}, 0.75)
      .SetLoops(loop, engine::LoopType::Yoyo)
      .OnComplete([handRef, OnFinished] {
        if (handRef) handRef->SetActive(false);
        if (OnFinished) OnFinished();
      });
}

}  // namespace game

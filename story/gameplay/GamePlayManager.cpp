/*
 * Runs the screen on which the life of one house is played. AnimateAndShow loads the house and
 * slides the screen in, then Run settles a turn left open, fills the bars, tasks and boosters and
 * brings back the last four choices or draws new ones. After a pick, OnTurnChanged uses up the
 * turn and CheckTurns either draws the next choices or ends the life. The methods share
 * currentHouse, a pointer into the saved house array, so they change the saved record directly and
 * then call SaveHouseData.
 */
#include "story/gameplay/GamePlayManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "foundation/AudioManager.h"
#include "foundation/CoroutineManagerExtensions.h"
#include "foundation/MyUtil.h"
#include "foundation/WaitAndDoUtil.h"
#include "services/ads/AdController.h"
#include "services/ads/PopupRateUs.h"
#include "services/analytics/FirebaseEventController.h"
#include "services/remoteconfig/FirebaseRemoteConfigController.h"
#include "services/shop/PopupAddRemoveController.h"
#include "story/content/ContentValue.h"
#include "story/content/MyConstants.h"
#include "story/data/CurrentGameDatas.h"
#include "story/data/DataManagerNEW.h"
#include "story/data/HousesSaveData.h"
#include "story/data/TaskManager.h"
#include "town/MenuManagerNEW.h"

namespace game {
namespace {

using Tarvo::TarvoLibs::Utils::AudioManager;
using Tarvo::TarvoLibs::Utils::MyUtil;
using Tarvo::TarvoLibs::Utils::WaitAndDoUtil;
using A = EditorUtil::Attribute;

// The container's resting and hidden heights: slid in, it covers the screen from its bottom;
// slid out, it lies well below the screen.
constexpr float kShownHeight = 0;
constexpr float kHiddenHeight = -1248;
// Unit of the staggered entrance in Run: a counter value k stands for a delay of 0.1 * k.
constexpr double kDelayUnit = 0.1;
// The choice milestones of "total_showed_choice_count".
constexpr int kChoiceMilestones[] = {150, 200, 250, 500, 750, 1000};

// A UI pop: scale from where it is to 1, ease OutBack, real time.
engine::Tween PopIn(engine::SceneObject& object, double duration, double delay) {
  return engine::Tweens::Scale(object.GetTransform(), 1.0f, duration)
      .SetEase(engine::Ease::OutBack)
      .SetRealTime()
      .SetDelay(delay);
}

void SetScale(engine::SceneObject& object, float scale) {
  object.GetTransform().SetLocalScale({scale, scale, scale});
}

// True for 5, for the tens from 10 to 100 and for the listed values: 90 and 150 count, 95 and 110
// do not.
bool IsChoiceMilestone(int n) {
  if (n == 5 || (n % 10 == 0 && n >= 10 && n <= 100)) return true;
  return std::find(std::begin(kChoiceMilestones), std::end(kChoiceMilestones), n) !=
         std::end(kChoiceMilestones);
}

void PlaySound(AudioManager::SoundType type) {
  if (AudioManager* audio = AudioManager::instance()) audio->PlaySound(type);
}

}  // namespace

// The list order is also the order in which Run pops the bars in. The maximum limits nothing; it
// only turns a value into a fill fraction, so karma 250 fills half its bar. Run and HideElements
// dereference each entry, so the scene must set all eight bars.
std::vector<GamePlayManager::Bar> GamePlayManager::Bars() const {
  const auto bmac = static_cast<float>(MyConstants::MAXVALSTATBMAC);
  return {{A::h, statBarHappiness.Get(), 100}, {A::hp, statBarHp.Get(), 100},
          {A::b, statBarB.Get(), bmac},        {A::m, statBarM.Get(), bmac},
          {A::karma, statBarKarma.Get(), 500}, {A::c, statBarC.Get(), bmac},
          {A::a, statBarA.Get(), bmac},        {A::w, statBarW.Get(), 100}};
}

// Gives no value for an attribute that has no bar or whose bar is not set, which lets callers skip
// the drawing.
std::optional<GamePlayManager::Bar> GamePlayManager::BarOf(Attribute attribute) const {
  for (const Bar& bar : Bars()) {
    if (bar.attribute == attribute && bar.bar) return bar;
  }
  return std::nullopt;
}

std::array<BoosterButton*, 5> GamePlayManager::Boosters() const {
  return {boosterRefreshChoices.Get(), boosterDiscardChoices.Get(), boosterHealthPotion.Get(),
          boosterSkill.Get(), boosterAdTurn.Get()};
}

// A missing attribute reads as 0, so a state without hp counts as a life that has ended.
int GamePlayManager::AttributeValue(Attribute attribute) const {
  if (!currentHouse) return 0;
  const auto& attributes = currentHouse->localStoryData.attributes;
  auto found = attributes.find(attribute);
  return found == attributes.end() ? 0 : found->second;
}

// Null stands for three cases alike: no choices yet, an index outside the slots and an empty slot.
// The pointer is borrowed from the slot, so do not keep it across a new draw.
const ChoiceData* GamePlayManager::CurrentChoice(int index) const {
  if (!currentChoices || index < 0 || static_cast<size_t>(index) >= currentChoices->size()) {
    return nullptr;
  }
  return (*currentChoices)[static_cast<size_t>(index)].get();
}

void GamePlayManager::Start() { HideElements(); }

float GamePlayManager::ShownHeight() { return kShownHeight + AdController::BannerInset(); }

void GamePlayManager::Update() {
  // The banner came or went while the screen is open: the screen follows it.
  if (!opened_ || !mainContainer) return;
  engine::Transform& container = mainContainer->GetTransform();
  const float height = ShownHeight();
  // The slide-in of AnimateAndShow is left to finish, since setting the height during it would
  // jump to its end. The slide-out is not pulled back either, because CloseElements clears opened_
  // before it starts.
  if (container.Position().y != height && !engine::Tweens::IsTweening(container)) {
    engine::Vec3 position = container.Position();
    position.y = height;
    container.SetPosition(position);
  }
}

// Elements are scaled to 0 and stay active, which is the state that PopIn grows them from. Bars go
// back to 0 as well, so that Run can fill them from empty.
void GamePlayManager::HideElements() {
  for (const auto& choice : choiceButtons) {
    SetScale(choice->Owner(), 0);
    if (engine::SceneObject* mark = choice->TestSignItisStory()) mark->SetActive(false);
  }
  SetScale(*turnObject, 0);
  for (const auto& task : arrTaskObject) SetScale(task->Owner(), 0);
  for (const Bar& bar : Bars()) {
    SetScale(bar.bar->Owner(), 0);
    bar.bar->SetValue(0);
    if (engine::Label* title = bar.bar->Title()) title->SetText("0");
  }
  for (BoosterButton* booster : Boosters()) {
    SetScale(booster->Owner(), 0);
  }
  starProgressValue->SetFillAmount(0);
  for (const auto& star : arrStarOnAvatarEmpty) star->SetActive(true);
  for (const auto& star : arrStarOnAvatarFull) star->SetActive(false);
}

void GamePlayManager::AnimateAndShow() {
  // A slide-out from CloseElements may still be running; its completion would switch off the panel
  // that is now opening.
  engine::Tweens::Kill(mainContainer->GetTransform());
  engine::Tweens::Kill(*canvasGroupTopBluredImage);
  HideElements();
  LoadHouseDatas();
  if (!currentHouse) {
    // Nothing to open: back to the menu once the panel switch that called this has ended.
    WaitAndDoUtil::WaitAndDoRealtime(*this, 0, [] {
      if (MenuManagerNEW* menu = MenuManagerNEW::instance()) menu->BackButton_Clicked();
    });
    return;
  }
  const int index = currentHouse->houseIndex;
  if (MenuManagerNEW* menu = MenuManagerNEW::instance();
      menu && index >= 0 && static_cast<size_t>(index) < menu->Avatars().size()) {
    avatar->SetSprite(menu->Avatars()[static_cast<size_t>(index)]);
  }
  avatar->Owner().SetActive(true);
  if (currentHouse->characterData) nameField->SetText(currentHouse->characterData->characterName);
  engine::Ref<GamePlayManager> self(this);
  opened_ = true;
  // The entrance starts once the slide has ended. Run gets false because LoadHouseDatas has
  // already run above, and the Ref is tested because the screen may be gone by then.
  engine::Tweens::MoveY(mainContainer->GetTransform(), ShownHeight(), 1).OnComplete([self] {
    if (self) self->Run(false);
  });
  engine::UiTweens::Fade(*canvasGroupTopBluredImage, 1, 1).SetDelay(0.5);
}

// Leaves currentHouse null on a bad index, which AnimateAndShow and Run test before they go on.
void GamePlayManager::LoadHouseDatas() {
  const int index = CurrentGameDatas::currentHouseIndex;
  if (index == -1) {
    engine::Log::Error("HouseIndex is -1. This is imposible!!!!!");
    currentHouse = nullptr;
    return;
  }
  auto& houses = HousesSaveData::DataContainer().Houses();
  if (index < 0 || static_cast<size_t>(index) >= houses.size()) {
    engine::Log::Error("House " + std::to_string(index) + " does not exist");
    currentHouse = nullptr;
    return;
  }
  // Points into the saved array instead of copying, so the array must not be grown or reloaded
  // while the screen uses the house.
  currentHouse = &houses[static_cast<size_t>(index)];
  ChoiceManager::instance()->Init(*currentHouse);
  tasks = TaskManager::GetTasks(currentHouse->storyID);
}

// Starts or restarts play on the current house. With true it loads the house first, as RestartLife
// needs; with false it uses the one already loaded.
void GamePlayManager::Run(bool isLoadHouseData) {
  MenuManagerNEW* menu = MenuManagerNEW::instance();
  if (menu) menu->ChangeActivityOfDisablePanel(true);
  PopupManager::instance()->ResetPopupQuee();
  PopupManager::instance()->ReadResultPopupsAhead();
  statChanges.clear();
  starProgressValue->SetFillAmount(0);
  isRewardedChoiceClicked = false;
  // Cleared before the choices are fetched further down; left set, it would make GetNewChoices
  // return at once.
  alreadyGotChoices = false;
  currentChoices = nullptr;
  refreshButtonPopupCoroutine = discardChoicesButtonPopupCoroutine = hpPotionButtonPopupCoroutine =
      skillButtonPopupCoroutine = addTurnButtonPopupCoroutine = {};
  finishQueuedForHealth_ = false;
  if (isLoadHouseData) LoadHouseDatas();
  if (!currentHouse) return;
  const int houseIndex = currentHouse->houseIndex;
  // Has to come before the tasks and the turn counter are drawn, since it may complete tasks and
  // take a turn. It needs the task list that LoadHouseDatas filled.
  const bool lifeEndedNow = SettleOwedTurn();

  for (const auto& star : arrStarOnAvatarEmpty) star->SetActive(true);
  for (const auto& star : arrStarOnAvatarFull) star->SetActive(false);
  boosterSkill->ReplaceSkillStatText();
  for (const auto& task : arrTaskObject) task->ReplaceFullStarIcon();
  SetTasksForStart();

  dictStatItemsToFrontForPopupManager.clear();
  dictStatChangeAmountTexts.clear();
  for (const Bar& bar : Bars()) {
    dictStatItemsToFrontForPopupManager.Set(bar.attribute, {ObjectRef(&bar.bar->Owner())});
    dictStatChangeAmountTexts[bar.attribute] = ObjectRef(bar.bar->TransformChangeAmount());
  }
  SetStatPanelBGColor();
  // With false this only draws the counter: the choices follow later in the entrance, through
  // GetLastChoices.
  CheckTurns(false);

  // The counter k spaces the entrance. The eight bars start at 0.1 to 0.8 and their filling at
  // 0.9. With three task rows these start at 1.2 to 1.4, the choices come at 1.7 and the five
  // boosters at 1.8 to 2.2.
  int k = 1;
  for (const Bar& bar : Bars()) PopIn(bar.bar->Owner(), 0.25, kDelayUnit * k++);
  k = 9;
  for (const Bar& bar : Bars()) {
    FillStatBarWithAnimation(*bar.bar, bar.attribute, 0, bar.maximum, 0.9f);
    if (bar.attribute == A::h) UpdateHappinessIcon();
  }
  k += 3;
  for (const auto& task : arrTaskObject) PopIn(task->Owner(), 0.5, kDelayUnit * k++);
  k += 2;
  SetChoiceButtonsInteractable(true);
  // A life that had already ended gets its finish popup on opening. The argument is true only if
  // SettleOwedTurn has just used the last turn, not if the life had ended before.
  if (currentHouse->localStoryData.remainingTurn <= 0 || AttributeValue(A::hp) <= 0) {
    ShowGameFinishPopup(lifeEndedNow);
  }
  // False, because the finish popup for a life without health has been handled just above.
  OnHpChanged(false);

  engine::Ref<GamePlayManager> self(this);
  WaitAndDoUtil::WaitAndDoRealtime(*this, static_cast<float>(kDelayUnit * k), [self] {
    if (!self) return;
    self->GetLastChoices();
    PopIn(*self->turnObject, 0.25, 0.05);
  });
  for (BoosterButton* booster : Boosters()) {
    ++k;
    PopIn(booster->Owner(), 0.25, kDelayUnit * k);
  }

  // Runs once per life and not on each opening: the flag is set below and cleared only by
  // RestartLife in the code of this class here.
  if (!currentHouse->isHouseInitializedBefore) {
    if (houseIndex > 0 && !DataManagerNEW::AdsRemoved() &&
        engine::Prefs::HasKey("IsFirstInterstitialShowed")) {
      ShowRemoveAdsOffer();
    }
    const int lives =
        ContentValue::Saturated(std::int64_t{engine::Prefs::GetInt("play_life_total", 0)} + 1);
    engine::Prefs::SetInt("play_life_total", lives);
    engine::Prefs::Save();
    // Lives 1 to 10 and 15 are reported; the others are only counted.
    if (lives <= 10 || lives == 15) {
      FirebaseEventController::SendFirebaseEvent(FirebaseEventKeys::c_play_life_count_, lives,
                                                 true);
    }
    // Keeps the highest house index started so far, with -1 so that house 0 counts too. With 1
    // stored, a first life in house 2 stores 2 and sends 3, and a later new life in house 1 sends
    // nothing.
    if (engine::Prefs::GetInt("c_launch_life", -1) < houseIndex) {
      engine::Prefs::SetInt("c_launch_life", houseIndex);
      engine::Prefs::Save();
      FirebaseEventController::SendFirebaseEvent(FirebaseEventKeys::c_launch_life_, houseIndex + 1,
                                                 true);
    }
  }
  currentHouse->isHouseInitializedBefore = true;
  DataManagerNEW::SaveHouseData();

  if (houseIndex != 0 || engine::Prefs::HasKey("ShowedTutorial1")) {
    if (menu) menu->ChangeActivityOfDisablePanel(false);
  } else {
    // The key is stored before the popup appears, so a game closed during the wait does not show
    // it again. With the delays above, the popup comes at 2.2 + 1.5 = 3.7.
    engine::Prefs::SetInt("ShowedTutorial1", 1);
    engine::Prefs::Save();
    WaitAndDoUtil::WaitAndDoRealtime(*this, static_cast<float>(kDelayUnit * k + 1.5), [self] {
      if (self) self->ShowTutorialPopup1_Choices();
    });
  }
  CheckAndShowCustomEvents();
}

void GamePlayManager::SetTasksForStart() {
  int n = 0;
  for (size_t i = 0; i < arrTaskObject.size() && i < tasks.size(); ++i) {
    // Each row gets the flag of this life and that of the life before, which RestartLife moves
    // from New to Old. The rows' return values add up to the count handed to SetStarVisibility.
    n += arrTaskObject[i]->SetElementsForGameStart(tasks[i].text,
                                                   currentHouse->arrIsTaskCompletedNew[i],
                                                   currentHouse->arrIsTaskCompletedOld[i]);
  }
  Tarvo::TarvoLibs::Utils::CoroutineManagerExtensions::StartCoroutine(
      SetStarVisibility(engine::Ref<GamePlayManager>(this), n, true, 0));
}

void GamePlayManager::SetStatPanelBGColor() {
  statPanelBG->SetStatPanelBGColor(true, currentHouse->characterData);
  // Without character data the bars keep the colours they have.
  if (const CharacterData* character = currentHouse->characterData) {
    const auto& frame = character->colorCodeStatBarFrame;
    for (const auto& gradient : arrayStatBar) {
      gradient->SetKeys(MyUtil::GetRgbaValue(frame[0]), MyUtil::GetRgbaValue(frame[1]));
    }
  }
  avatar->SetAlpha(1);
}

// Tweens are stopped before HideElements: an entrance still waiting for its delay would scale its
// element up again afterwards.
void GamePlayManager::CloseElements() {
  engine::Tweens::Kill(mainContainer->GetTransform());
  engine::Tweens::Kill(*canvasGroupTopBluredImage);
  for (const Bar& bar : Bars()) {
    engine::Tweens::Kill(bar.bar->Owner().GetTransform());
    // The fill and the number are value tweens whose targets are the bar and its label, so each
    // needs its own kill besides the one for the transform.
    engine::Tweens::Kill(*bar.bar);
    if (engine::Label* title = bar.bar->Title()) engine::Tweens::Kill(*title);
  }
  for (BoosterButton* booster : Boosters()) {
    engine::Tweens::Kill(booster->Owner().GetTransform());
  }
  engine::Tweens::Kill(avatar->Owner().GetTransform());
  KillChoiceButtonTweens();
  engine::Tweens::Kill(turnObject->GetTransform());
  for (const auto& task : arrTaskObject) engine::Tweens::Kill(task->Owner().GetTransform());
  engine::Ref<engine::SceneObject> panel;
  if (MenuManagerNEW* menu = MenuManagerNEW::instance()) panel = menu->canvasGamePlay;
  opened_ = false;
  // The panel is switched off only after the slide, or the screen would vanish instead of moving
  // out.
  engine::Tweens::MoveY(mainContainer->GetTransform(), kHiddenHeight, 1).OnComplete([panel] {
    if (panel) panel->SetActive(false);
  });
  engine::UiTweens::Fade(*canvasGroupTopBluredImage, 0, 0.5);
  HideElements();
}

void GamePlayManager::RestartLife() {
  if (!currentHouse) return;
  HouseData& house = *currentHouse;
  // Makes the next Run count this as a new life.
  house.isHouseInitializedBefore = false;
  house.retryCounter = ContentValue::Saturated(std::int64_t{house.retryCounter} + 1);
  // The copy to Old must come before New is cleared, or the result of the finished life would be
  // lost.
  house.arrIsTaskCompletedOld = house.arrIsTaskCompletedNew;
  house.arrIsTaskCompletedNew = HouseData::TaskFlags(HouseData::kTaskCount, false);
  house.selectedChoices.clear();
  house.selectedStoryChoices.clear();
  // Without this reset GetLastChoices would bring the finished life's choices into the new one.
  house.lastShownChoiceData.reset();
  house.isTurnOwed = false;
  // The running state starts again from the story; the story's own choices stay bound.
  const HouseData fresh = HousesSaveDataContainer::FreshHouse(house.houseIndex);
  LocalStoryData& life = house.localStoryData;
  life.items = fresh.localStoryData.items;
  life.attributes = fresh.localStoryData.attributes;
  life.statusChangePerTurn = fresh.localStoryData.statusChangePerTurn;
  life.totalTurn = fresh.localStoryData.totalTurn;
  life.remainingTurn = fresh.localStoryData.remainingTurn;
  life.job = fresh.localStoryData.job;
  isTurnMustDecrease = false;
  DataManagerNEW::SaveHouseData();
  // True loads the house again, so the choice engine is initialised with the reset record before
  // anything is drawn.
  Run(true);
}

// Takes one turn and returns the number played including it: with a total of 40 and 36 remaining,
// 35 remain and 5 is returned. It needs a current house and does not save; both callers save
// afterwards.
int GamePlayManager::ConsumeTurn() {
  isTurnMustDecrease = false;
  currentHouse->isTurnOwed = false;
  LocalStoryData& life = currentHouse->localStoryData;
  life.remainingTurn -= 1;
  DataManagerNEW::SetTotalTurnCount(DataManagerNEW::TotalTurnCount() + 1);
  return life.GetPlayedTurnAmount();
}

// Settles a pick whose turn was not used up before the screen was left. The house carries
// isTurnOwed until then, while isTurnMustDecrease is cleared here so that a later OnTurnChanged
// does not take the same turn again. Returns true only if this used the last turn, as when 1
// remaining becomes 0.
bool GamePlayManager::SettleOwedTurn() {
  isTurnMustDecrease = false;
  if (!currentHouse->isTurnOwed) return false;
  // A check that ran already finds its tasks done and earns nothing twice.
  for (size_t i = 0; i < tasks.size(); ++i) CompleteTask(i, false);
  bool ended = false;
  if (currentHouse->localStoryData.remainingTurn > 0 && AttributeValue(A::hp) > 0) {
    ConsumeTurn();
    // The four of the picked turn are spent: the next draw is a new one.
    currentHouse->lastShownChoiceData.reset();
    ended = currentHouse->localStoryData.remainingTurn <= 0;
  } else {
    // A fatal pick uses no turn.
    currentHouse->isTurnOwed = false;
  }
  DataManagerNEW::SaveHouseData();
  return ended;
}

void GamePlayManager::OnTurnChanged() {
  if (!currentHouse) return;
  const int houseIndex = currentHouse->houseIndex;
  if (isTurnMustDecrease) {
    const int played = ConsumeTurn();
    // The played count grows by one with each consumed turn, so a test for equality matches once
    // in a life. The stored key limits this popup to a single showing over all lives.
    if (houseIndex == 0 && !engine::Prefs::HasKey("Tutorial_PopUp_3_Shown") && played == 5) {
      engine::Prefs::SetInt("Tutorial_PopUp_3_Shown", 1);
      engine::Prefs::Save();
      ShowTutorialPopup3_Boosters();
    }
    if (houseIndex > 0 && played == 15 && !DataManagerNEW::AdsRemoved() &&
        engine::Prefs::HasKey("IsFirstInterstitialShowed")) {
      ShowRemoveAdsOffer();
    }
    const FirebaseRemoteConfigController* config = FirebaseRemoteConfigController::instance();
    if (config && !engine::Prefs::HasKey("rate_us_shown")) {
      bool show = false;
      // The star-count keys mark how far the prompts have come. The first missing key picks the
      // stage, and each stage is tied to one house: 0, then 1, then 4. Once all three keys exist,
      // show stays false.
      if (!engine::Prefs::HasKey("last_rateus_gave_star_count_1")) {
        show = played == config->GetRateScreenShowLevel(0) && houseIndex == 0;
      } else if (!engine::Prefs::HasKey("last_rateus_gave_star_count_2")) {
        show = played == config->GetRateScreenShowLevel(1) && houseIndex == 1;
      } else if (!engine::Prefs::HasKey("last_rateus_gave_star_count_3")) {
        show = played == config->GetRateScreenShowLevel(2) && houseIndex == 4;
      }
      if (show) ShowRateUsPopup();
    }
  }
  // Comes after the turn is taken, so that the counter, the end of the life and the next draw all
  // go by the new number.
  CheckTurns(true);
  DataManagerNEW::SaveHouseData();
}

void GamePlayManager::ShowRateUsPopup() {
  PopupManager& popups = *PopupManager::instance();
  PopupRateUs& prompt = popupRateUsPrefab.Instantiate(popups.resultPopupParent.Get());
  // Queued with the other popups, because more than one may be raised in the same turn.
  popups.AddPopupQueue(prompt.Init(), PopupManager::PopupType::Other);
}

void GamePlayManager::ShowRemoveAdsOffer() {
  if (PopupAddRemoveController* offers = PopupAddRemoveController::instance()) {
    offers->OpenPopupRemoveAds_Clicked();
  }
}

// Shows the turn counter and, with true, moves the game on to the next draw or to the end of the
// life.
void GamePlayManager::CheckTurns(bool isGetNewChoices) {
  LocalStoryData& life = currentHouse->localStoryData;
  textTurnValue->SetText(std::to_string(life.remainingTurn));
  // The test for a total of 0 avoids a division by zero; 30 of 40 turns fill 0.75.
  imageTurnProggressBar->SetFillAmount(
      life.totalTurn > 0 ? static_cast<float>(life.remainingTurn) / life.totalTurn : 0);
  textTurnTitle->SetText(life.remainingTurn <= 1 ? "TURN:" : "TURNS:");
  if (life.remainingTurn <= 0) {
    life.remainingTurn = 0;
    DataManagerNEW::SaveHouseData();
    SetChoiceButtonsInteractable(false);
    // Only play ends a life here. Run passes false and raises the popup itself, which would
    // otherwise come twice.
    if (isGetNewChoices) ShowGameFinishPopup(true);
  } else if (isGetNewChoices) {
    GetNewChoices(true);
  }
}

void GamePlayManager::GetNewChoices(bool playSound, bool isRefreshButton) {
  // The flag lets one draw through until it is cleared, so repeated calls cannot replace the
  // choices on screen. It is set before the draw and stays set if the draw yields nothing.
  if (alreadyGotChoices || currentHouse->localStoryData.remainingTurn <= 0) return;
  alreadyGotChoices = true;
  currentChoices = ChoiceManager::instance()->GetChoices(isRefreshButton);
  DataManagerNEW::SaveHouseData();
  if (!currentChoices) {
    engine::Log::Error("No choices can be drawn: the general pool is missing");
    return;
  }
  UpdateChoiceButtons(playSound);
  // Counts sets of choices and not single ones: a draw that fills four buttons adds 1.
  const int shown = ContentValue::Saturated(
      std::int64_t{engine::Prefs::GetInt("total_showed_choice_count", 0)} + 1);
  engine::Prefs::SetInt("total_showed_choice_count", shown);
  if (IsChoiceMilestone(shown)) {
    FirebaseEventController::SendFirebaseEvent(FirebaseEventKeys::c_choices_seen_, shown);
  }
}

// Brings back the choices last shown in this house, so that closing and reopening does not give a
// new set. If there is no complete record, or a recorded choice is no longer in the content, it
// draws new ones.
void GamePlayManager::GetLastChoices() {
  const auto& last = currentHouse->lastShownChoiceData;
  if (!last || last->size() < ChoiceManager::kSlots) {
    GetNewChoices(false);
    return;
  }
  // Run has set the pointer to null, so the restored set needs storage of its own. An array that
  // is already in use is filled in place.
  if (!currentChoices) {
    ownChoices_ = {};
    currentChoices = &ownChoices_;
  }
  ChoiceManager& engineOfChoices = *ChoiceManager::instance();
  bool allFound = true;
  for (size_t i = 0; i < ChoiceManager::kSlots; ++i) {
    const std::optional<LastChoiceData>& slot = (*last)[i];
    ChoiceManager::ChoicePtr found;
    if (slot) {
      auto matches = [&](const auto& choice) {
        return choice && choice->choice_no == slot->choiceNo;
      };
      // The number is unique only within its pool, so isChoice decides where to search: the
      // general pool or the story's own choices.
      if (slot->isChoice) {
        if (const auto& pool = DataManagerNEW::Choices()) {
          auto it = std::find_if(pool->begin(), pool->end(), matches);
          if (it != pool->end()) found = *it;
        }
      } else {
        const auto& story = currentHouse->localStoryData.storyChoices;
        auto it = std::find_if(story.begin(), story.end(), matches);
        if (it != story.end()) found = *it;
      }
      if (!found) {
        engine::Log::Error("currentHouse.lastShownChoices[" + std::to_string(i) + "] : hatasi ");
        // One lost choice discards the whole restored set, but the loop goes on so that each
        // missing slot is logged.
        allFound = false;
        continue;
      }
    }
    // An empty slot stays empty.
    (*currentChoices)[i] = found;
    // Keeps the choice engine's slots equal to the ones on screen.
    engineOfChoices.selectedChoicesShared[i] = found;
    // Restored on screen counts as shown: the refresh and the discard keep away from it.
    auto& shown = engineOfChoices.choicesShownInLastAge;
    if (found && slot->isChoice && std::find(shown.begin(), shown.end(), found) == shown.end()) {
      shown.push_back(found);
    }
  }
  if (allFound) {
    // A restored set leaves alreadyGotChoices false, so the draw for the next turn goes through.
    UpdateChoiceButtons(false);
  } else {
    GetNewChoices(false);
  }
}

// The address of choiceButtons serves as the id that UpdateChoiceButtons gives its pop tweens, so
// all of these stop in one call without touching others.
void GamePlayManager::KillChoiceButtonTweens() { engine::Tweens::KillById(&choiceButtons); }

void GamePlayManager::SetChoiceButtonsInteractable(bool interactable) {
  for (const auto& choice : choiceButtons) choice->Button().SetInteractable(interactable);
}

// Draws currentChoices onto the buttons, so that pointer must be set. Old pops are stopped first,
// or they would go on scaling buttons that start again from 0.
void GamePlayManager::UpdateChoiceButtons(bool playSound) {
  if (playSound) PlaySound(AudioManager::SoundType::choicesPop);
  KillChoiceButtonTweens();
  NormaliseRewardedChoices();
  const bool adsRemoved = DataManagerNEW::AdsRemoved();
  for (size_t i = 0; i < choiceButtons.size() && i < ChoiceManager::kSlots; ++i) {
    ChoiceButton& button = *choiceButtons[i];
    const ChoiceData* choice = (*currentChoices)[i].get();
    // An empty slot hides its button, and a filled one shows it again after an earlier empty set.
    button.Owner().SetActive(choice != nullptr);
    if (!choice) continue;
    SetScale(button.Owner(), 0);
    PopIn(button.Owner(), 0.25, static_cast<double>(i) * 0.05).SetId(&choiceButtons);
    button.Text().SetText(choice->choice_text);
    if (choice->rewarded) {
      button.RewardedIcon().SetActive(!adsRemoved);
    } else {
      button.RewardedIcon().SetActive(false);
      button.GemIcon().SetActive(false);
    }
    engine::SceneObject* mark = button.TestSignItisStory();
    if (choice->isStoryChoice) {
      button.ShowConditionsOnChoice();
      if (mark) mark->SetActive(currentHouse->houseIndex == 0);
    } else {
      button.HideAllConditions();
      if (mark) mark->SetActive(false);
    }
  }
}

// Redraws the bar and adds the change to a running sum per attribute, which Run clears: +5 and
// then -8 leave -3. Attributes without a bar are summed too, and a change of 0 makes no entry. The
// house must already hold the new value, since the bar reads it from there.
void GamePlayManager::OnAttributeChanged(Attribute attribute, int changeAmount) {
  if (!currentHouse) return;
  if (attribute == A::hp) {
    OnHpChanged(true);
  } else if (BarOf(attribute)) {
    UpdateAttributeVisual(attribute);
  }
  if (changeAmount != 0) {
    int& sum = statChanges[attribute];
    sum = ContentValue::Saturated(std::int64_t{sum} + changeAmount);
  }
}

void GamePlayManager::UpdateAttributeVisual(Attribute att) {
  const std::optional<Bar> bar = BarOf(att);
  if (!bar) return;
  if (att == A::h) UpdateHappinessIcon();
  // Starts from the fill now shown, so a second change during an animation goes on from there
  // without a jump back.
  FillStatBarWithAnimation(*bar->bar, att, bar->bar->value(), bar->maximum, 0);
}

// Here startValue is a fill fraction and payda the bar's maximum. From 0.25 to a value of 40 with
// maximum 100, the fill runs from 0.25 to 0.4 and the number from 25 to 40.
void GamePlayManager::FillStatBarWithAnimation(ImageFillExtended& stat, Attribute att,
                                               float startValue, float payda, float delay) {
  const int target = AttributeValue(att);
  engine::Ref<ImageFillExtended> bar(&stat);
  engine::Tweens::Value(startValue, target / payda, 1,
                        [bar](float v) {
                          if (bar) bar->SetValue(v);
                        })
      .SetDelay(delay)
      .SetTarget(stat);
  engine::Label* title = stat.Title();
  // Karma moves its bar only and gets no number.
  if (att == A::karma || !title) return;
  engine::Ref<engine::Label> label(title);
  engine::Tweens::Value(
      std::trunc(startValue * payda), static_cast<float>(target), 1,
      [label](float v) {
        // Money is free: a float near the ends of an int may lie beyond them.
        if (!label) return;
        label->SetText(std::to_string(ContentValue::Saturated(static_cast<std::int64_t>(v))));
      })
      .SetDelay(delay)
      .SetTarget(*title);
}

void GamePlayManager::UpdateHappinessIcon() {
  if (happinessIcons.empty()) return;
  const int n = static_cast<int>(happinessIcons.size());
  // Splits 0 to 100 evenly among the icons: with five, a value of 50 gives 2.5 and so index 2. A
  // value of 100 gives 5, which the clamp brings back to the last index, 4.
  const int index =
      std::clamp(static_cast<int>(std::floor(AttributeValue(A::h) / 100.0 * n)), 0, n - 1);
  // All icons are scaled, so the one chosen before returns to 1.
  for (int i = 0; i < n; ++i)
    SetScale(*happinessIcons[static_cast<size_t>(i)], i == index ? 1.25f : 1);
}

void GamePlayManager::OnHpChanged(bool isShowFinishPopup) {
  UpdateAttributeVisual(A::hp);
  // Health at 0 ends the life even with turns left. Run passes false here because it handles that
  // case itself.
  if (AttributeValue(A::hp) <= 0 && isShowFinishPopup) QueueFinishForHealth();
}

}  // namespace game

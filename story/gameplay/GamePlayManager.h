// GamePlayManager is the gameplay screen, which plays one life of one house: it opens the life,
// shows the turn's four choices (the last shown, or four new ones from the choice engine), turns
// a tap into a pick (behind a rewarded ad where asked), consumes the turn once the popup queue
// has dealt with the pick's popups, keeps the eight bars in step, runs the five boosters, and
// evaluates the tasks (first-time stars and gems) up to the end of the life. A single-instance
// behaviour of the main scene, main thread only; the engine owns it, the house belongs to the
// houses container. Its operations are spread over GamePlayManager.cpp (the life and its turns),
// GamePlayManagerPicks.cpp (picks and boosters) and GamePlayManagerTasks.cpp (tasks and the end).
#pragma once

#include <array>
#include <boost/describe/class.hpp>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/document/EditorDictionary.h"
#include "engine/document/Template.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GradientEffect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "foundation/SingletonBehaviour.h"
#include "services/analytics/FirebaseEventKeys.h"
#include "story/choices/ChoiceManager.h"
#include "story/data/HouseData.h"
#include "story/data/TaskData.h"
#include "story/gameplay/BoosterButton.h"
#include "story/gameplay/ChoiceButton.h"
#include "story/gameplay/ImageFillExtended.h"
#include "story/gameplay/StatPanelBG.h"
#include "story/gameplay/TaskScript.h"
#include "story/popups/PopupManager.h"

namespace game {

class PopupBoosterDiscardChoices;
class PopupGameFinish;
class PopupRateUs;

class GamePlayManager : public Tarvo::TarvoLibs::Utils::SingletonBehaviour<GamePlayManager> {
 public:
  using Attribute = EditorUtil::Attribute;
  using ObjectRef = engine::Ref<engine::SceneObject>;

  // --- set in the scene
  engine::Ref<engine::CanvasGroup> canvasGroupTopBluredImage;
  ObjectRef mainContainer;
  engine::Ref<engine::Label> nameField;
  ObjectRef avatarFrameHolder;
  engine::Ref<engine::Image> avatar;
  std::vector<ObjectRef> arrStarOnAvatarEmpty, arrStarOnAvatarFull;
  engine::Ref<engine::Image> starProgressValue;
  engine::Ref<StatPanelBG> statPanelBG;
  std::vector<engine::Ref<engine::GradientEffect>> arrayStatBar;
  std::vector<ObjectRef> happinessIcons;
  engine::Ref<ImageFillExtended> statBarHappiness, statBarHp, statBarB, statBarM, statBarC,
      statBarA, statBarW, statBarKarma;
  std::vector<engine::Ref<TaskScript>> arrTaskObject;
  std::vector<engine::Ref<ChoiceButton>> choiceButtons;
  ObjectRef turnObject;
  engine::Ref<engine::Label> textTurnTitle, textTurnValue;
  engine::Ref<engine::Image> imageTurnProggressBar;
  engine::Ref<BoosterButton> boosterRefreshChoices, boosterDiscardChoices, boosterHealthPotion,
      boosterSkill, boosterAdTurn;
  std::vector<ObjectRef> arraySkillBoosterStats;
  engine::Template<PopupGameFinish> popupGameFinish;
  engine::Template<PopupBoosterDiscardChoices> popupBoosterDiscardChoices;
  engine::Template<PopupRateUs> popupRateUsPrefab;

  // --- state
  // The house of the life on screen; none until a house is loaded.
  HouseData* currentHouse = nullptr;
  std::array<TaskData, 3> tasks;
  // The four choices on screen by button index: after a draw the choice engine's own selection,
  // after a restore the screen's own array; none before either. An empty slot is none.
  ChoiceManager::ChoiceSlots* currentChoices = nullptr;
  bool isRewardedChoiceClicked = false;
  bool isTurnMustDecrease = false;
  bool alreadyGotChoices = false;
  // Attribute changes waiting to float, in the order they came.
  engine::EditorDictionary<Attribute, int> statChanges;
  std::map<Attribute, ObjectRef> dictStatChangeAmountTexts;
  PopupManager::StatItemsToFront dictStatItemsToFrontForPopupManager;
  engine::RoutineHandle refreshButtonPopupCoroutine, discardChoicesButtonPopupCoroutine,
      hpPotionButtonPopupCoroutine, skillButtonPopupCoroutine, addTurnButtonPopupCoroutine;
  std::vector<int> listRewardedChoice;

  // --- a life and its turns
  // Opens the life of the house CurrentGameDatas::currentHouseIndex; -1 goes back to the menu.
  void AnimateAndShow();
  void CloseElements();
  void OnTurnChanged();
  void OnAttributeChanged(Attribute attribute, int changeAmount);
  void RestartLife();
  // The house's attribute; a missing one reads as 0.
  int AttributeValue(Attribute attribute) const;
  // The choice of slot `index` on screen, or none.
  const ChoiceData* CurrentChoice(int index) const;

  // --- picks and boosters
  void ButtonChoice_Clicked(int choNum);
  void GetNewChoicesForDeleted2Choice(const ChoiceManager::DiscardedSlots& dictSelectedChoice);
  void BoosterSetGemAdIcon();
  void BoosterRefreshButton_Clicked();
  void BoosterDiscardChoiceButton_Clicked();
  void BoosterHealthPotionButton_Clicked();
  void BoosterSkillButton_Clicked();
  void BoosterAddTurnButton_Clicked();
  // The extra-turns booster; `onApplying` runs when it is applied, before the turns are added.
  void BoosterAddTurnButton_Clicked(std::function<void()> onApplying);

  // --- tasks, stars and the end of a life
  void CheckAndShowTasks();
  void CheckAndShowCustomEvents();
  // The result popup of a pick is closing, while it still counts as shown: health at 0 queues
  // the end-of-life popup now, so that it waits in its queue.
  void OnChoiceResultClosing();
  static engine::Routine SetStarVisibility(engine::Ref<GamePlayManager> self,
                                           int counterCompletedTask, bool isGameStartAnimation,
                                           float waitTime = 0);
  void GetNextPopupAfterCheckTask();
  void ShowGameFinishPopup(bool isFinishNew);

 protected:
  void Start() override;
  void Update() override;

 private:
  struct Bar {
    Attribute attribute;
    ImageFillExtended* bar;
    float maximum;
  };
  // The eight bars in the screen's order: happiness, hp, b, m, karma, c, a, w.
  std::vector<Bar> Bars() const;
  std::optional<Bar> BarOf(Attribute attribute) const;
  // The five booster buttons: refresh, discard, health potion, skill, extra turns.
  std::array<BoosterButton*, 5> Boosters() const;

  void Run(bool isLoadHouseData);
  void LoadHouseDatas();
  void HideElements();
  void SetTasksForStart();
  void SetStatPanelBGColor();
  void CheckTurns(bool isGetNewChoices);
  void GetNewChoices(bool playSound, bool isRefreshButton = false);
  void GetLastChoices();
  void UpdateChoiceButtons(bool playSound);
  void UpdateAttributeVisual(Attribute att);
  void FillStatBarWithAnimation(ImageFillExtended& stat, Attribute att, float startValue,
                                float payda, float delay = 0);
  void UpdateHappinessIcon();
  void OnHpChanged(bool isShowFinishPopup);
  void ShowRateUsPopup();
  void ShowRemoveAdsOffer();
  void ShowTutorialPopup1_Choices();
  void ShowTutorialPopup3_Boosters();
  void ShowTutorialPopup2_OneTask();
  void ShowTutorialPopup4_AllTask();
  void SetChoiceButtonsInteractable(bool interactable);
  void KillChoiceButtonTweens();
  // The end-of-life popup through the health path, at most once per run of a life.
  void QueueFinishForHealth();
  // Uses the turn of the last pick: one turn off the life and the total; gives the played turns.
  int ConsumeTurn();
  // A pick whose popups never reached their end (the program quit, the back key) still owes its
  // turn: its tasks are checked and the turn used now, and the life goes on with a fresh draw.
  // True when that used the life's last turn.
  bool SettleOwedTurn();
  // Marks task `i` done in this life when its activator holds; the first time in the house it
  // earns its star and gems (`flyIn`: the gems will fly to the counter). True for a first time.
  bool CompleteTask(size_t i, bool flyIn);

  // Picks and boosters.
  void ApplyChoice(int choNum);
  void NormaliseRewardedChoices();
  void ReplaceWithCopy(int slot, bool rewarded);
  // Pays a booster with a free one, else gems, else a rewarded ad, then runs `apply`.
  void PayBooster(BoosterButton& booster, std::function<void()> apply);
  // The common frame of an apply step: the button is untappable until 2 s after `body`.
  void ApplyBooster(BoosterButton& booster, engine::RoutineHandle& reEnable,
                    FirebaseEventKeys event, const std::function<void()>& body);
  void ApplyRefreshChoices();
  void ApplyDiscardChoice();
  void ApplyHealthPotion();
  void ApplySkill();
  void ApplyTurnButton();
  void PulseBar(engine::Transform& target, double delay, int loops);

  void LightAvatarStar(size_t slot);

  // The screen's own array of the four slots, when restored ones are shown.
  ChoiceManager::ChoiceSlots ownChoices_{};
  // The world height of the slid-in screen: its foot just above the banner, when one is shown.
  static float ShownHeight();
  // The screen is slid in or sliding in.
  bool opened_ = false;
  // The health path queued the end-of-life popup in this run of the life.
  bool finishQueuedForHealth_ = false;

  // The members that scene and template documents set, each under its own name.
  BOOST_DESCRIBE_CLASS(GamePlayManager,
                       (Tarvo::TarvoLibs::Utils::SingletonBehaviour<GamePlayManager>),
                       (canvasGroupTopBluredImage, mainContainer, nameField, avatarFrameHolder,
                        avatar, arrStarOnAvatarEmpty, arrStarOnAvatarFull, starProgressValue,
                        statPanelBG, arrayStatBar, happinessIcons, statBarHappiness, statBarHp,
                        statBarB, statBarM, statBarC, statBarA, statBarW, statBarKarma,
                        arrTaskObject, choiceButtons, turnObject, textTurnTitle, textTurnValue,
                        imageTurnProggressBar, boosterRefreshChoices, boosterDiscardChoices,
                        boosterHealthPotion, boosterSkill, boosterAdTurn, arraySkillBoosterStats,
                        popupGameFinish, popupBoosterDiscardChoices, popupRateUsPrefab),
                       (), ())
};

}  // namespace game

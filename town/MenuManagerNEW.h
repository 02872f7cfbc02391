// MenuManagerNEW is the navigation manager of the main scene: it owns the four full-screen panels
// (the town menu, the gameplay screen, the settings and the shop), switches between them with
// fades, keeps the stack of panels the back key returns to, owns the input blocker (a full-screen
// panel that swallows taps while a sequence runs; the last call wins) and runs the town map: the
// start-up and the opening chain of every return to the menu, the map slider, the first-run
// slides and tutorials, the continue-life button and the star-count panel. It opens the help
// popup, the quit confirmation (the back key on the menu) and the first-run intro, presents the
// town objects the stars afford and runs the decoration button that points at them.
//
// The settings and shop panels are the scene objects "Town/Settings" and "Town/Shop"
// (`canvasSettings`, `canvasShop`): their screens fill them and, once there, slide them in and out
// themselves; until a screen brings its own slides, a switch shows or hides the panel object.
//
// A single-instance behaviour of the main scene; main thread only. The engine owns it; its
// panels, buttons and frames belong to the scene. Its operations are spread over
// MenuManagerNEW.cpp (navigation, the panels, the back stack and the input blocker) and
// MenuManagerNEWTownMap.cpp (the town map: the opening chain, the map slider, the first run, the
// unlock sequence, the continue-life and decoration buttons and the star-count panel).
#pragma once

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>
#include <functional>
#include <vector>

#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/document/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LinearLayoutGroup.h"
#include "engine/ui/Sprite.h"
#include "foundation/SingletonBehaviour.h"

namespace game {

class CoinAnimator;
class DiamondsPanel;
class FrameScript;
class PopupGameStart;
class PopupHowTo;
class PopupIntro;
class PopupWarningQuitGame;
class ProgressBarStar;
class TownObject;

class MenuManagerNEW : public Tarvo::TarvoLibs::Utils::SingletonBehaviour<MenuManagerNEW> {
 public:
  using Action = std::function<void()>;

  enum class PanelType { Menu = 0, GamePlay = 1, Settings = 2, Shop = 3 };
  BOOST_DESCRIBE_NESTED_ENUM(PanelType, Menu, GamePlay, Settings, Shop)
  enum class StarPanelVisibilitySetting { Show = 0, Hide = 1 };
  enum class MakeControl { None = 0, MustMakeControl = 1 };

  // The looks of one town object, as placed on the map and as shown in the look chooser (where
  // an entry may be none: the map's picture serves).
  struct TownObjectSpriteClass {
    std::vector<engine::Sprite> imageList;
    std::vector<engine::Sprite> imageSelectionList;
  };

  MenuManagerNEW();

  // Set in the scene.
  engine::Ref<engine::Canvas> canvasMenu;
  engine::Ref<engine::SceneObject> canvasGamePlay;
  engine::Ref<engine::SceneObject> canvasSettings;
  engine::Ref<engine::SceneObject> canvasShop;
  // Element i is the frame of house i.
  std::vector<engine::Ref<FrameScript>> framesInMenu;
  engine::Ref<engine::Image> imageButtonBack;
  engine::Ref<engine::Button> buttonBack;
  engine::Ref<engine::Image> imageButtonSettings;
  engine::Ref<engine::Button> buttonSettings;
  engine::Ref<engine::Image> imageButtonShowDecoration;
  engine::Ref<engine::Button> buttonShowDecoration;
  engine::Ref<engine::CanvasGroup> canvasGroupButtonContinueLife;
  engine::Ref<engine::Button> buttonContinueLife;
  engine::Ref<engine::Button> buttonHowTo;
  engine::Ref<DiamondsPanel> diamondsPanel;
  engine::Ref<engine::Image> collectedStarPanel;
  engine::Ref<engine::Image> collectedStarPanelStar;
  engine::Ref<engine::Label> collectedStarPanelValue;
  engine::Ref<engine::Button> buttonRemoveAdsOffer;
  engine::Ref<engine::Image> imageRemoveAdsOffer;
  engine::Ref<engine::SceneObject> contentMap;
  engine::Ref<engine::SceneObject> disablePanel;
  engine::Ref<engine::SceneObject> clouds;
  engine::Ref<class CoinAnimator> CoinAnimator;
  std::vector<engine::Sprite> avatars;
  engine::Template<PopupHowTo> popupHowTo;
  engine::Template<PopupGameStart> popupGameStart;
  engine::Template<PopupIntro> popupIntro;
  engine::Template<PopupWarningQuitGame> popupWarningQuitGame;
  std::vector<engine::Ref<TownObject>> townFurnObjects;
  // By town object index.
  std::vector<TownObjectSpriteClass> townObjectSprites;
  std::vector<TownObjectSpriteClass> townObjectExtraSprites;
  // Shown behind town object 0 while it is presented.
  engine::Ref<engine::SceneObject> bgShadowFurn0;
  engine::Ref<ProgressBarStar> progressBarStar;

  PanelType activePanel = PanelType::Menu;
  std::vector<PanelType> previousPanel;
  bool animPlaying = false;
  engine::Ref<engine::HorizontalLayoutGroup> horizontalLayoutGroupGemandSarPanel;
  // Per house index, the map content's height that brings the house into view, in the town
  // camera's units (ten to the screen's height, 0 at its centre).
  std::vector<float> listSlideMapTargetPositionY;
  // The decoration button's visibility is computed again on its next refresh; and its result:
  // some town object the stars afford is still without a look.
  bool makeControlVisibilityOfButtonDecoration = true;
  bool enaughStarForVisibilityOfButtonDecoration = false;
  std::vector<float> testListSlideMapTargetPositionY;

  const std::vector<engine::Sprite>& Avatars() const { return avatars; }
  engine::Button* ButtonHowTo() const { return buttonHowTo.Get(); }

  // --- panels
  void ShowGamePlay(bool isAddPreviousList);
  void ShowSettings();
  // Opened from the menu or over the gameplay panel, which then stays active underneath.
  void ShowShop();
  // One level back; on the menu itself the quit confirmation.
  void BackButton_Clicked();
  void ButtonSettings_Clicked();
  // The help popup, over whatever panel is on screen.
  void ButtonHowTo_Clicked();
  // Hides the menu's own buttons and shows the back button.
  void HideMenuButtons(bool isShowDiamondPanel, bool isShowStarPanel);
  void ShowHideStarPanel(StarPanelVisibilitySetting setting);
  // true: the input blocker on; false: off.
  void ChangeActivityOfDisablePanel(bool makeDisable);
  bool GetActivityOfDisablePanel() const;

  // --- the town map
  // Back to the town menu: the queued popups are dropped, the first run or the first-frame
  // tutorial starts, or (when asked) the opening chain presents what the last life earned.
  void ShowMenu(bool isChangeBgMusic, bool animateStarAndFrame);
  // The opening chain: stars of the house played last, then the slide to the next house.
  void ControlStarAnimationNeeded();
  void AnimateTaptoUnlock();
  // Slides to the house after the last successful one, refreshes its frame, blocker off.
  void AnimateLastOrNextFrame(float delay);
  // After `delay` s of real time, slides to the house; 0.5 s of real time after the slide ends,
  // `onGoComleted` (may be none).
  void GotoFrame(int gotoFrameIndex, float delay, Action onGoComleted);
  // Slides the map to the house (-1: to height 0; past the last frame: to the last). A slide
  // asked for while the map moves does not start: its completion runs when the running one ends.
  void MapSlider(int houseIndex, Action onCompleted = nullptr);
  // The slide of a newly opened frame, which then presents itself (blocker on meanwhile).
  void MapSlider4NewCharacter(int houseIndex, FrameScript& frame);
  // Brings town object `index` into view in 0.5 s, then `onCompleted` (may be none); asked for
  // while the map moves, it does not start and `onCompleted` runs when the running slide ends.
  void SlideMapToMiddleForFurniture(int index, Action onCompleted = nullptr);
  // The end of the first-run intro: the map slides to house 4 and back, then the welcome bubble.
  void TownInitialize();
  void ShowTutorialWelcome();
  void ShowTutorialFirstFrame();
  void SetVisibilityOfButtonContinueLife();
  void ButtonContinueLife_Clicked();
  // Shows the decoration button while some town object the stars afford has no look yet; with
  // MustMakeControl (and after a new star) it looks again, else it keeps its last answer.
  void SetVisibilityOfButtonDecoration(MakeControl makeControl);
  void AnimateButtonShowDecoration();
  // Brings the first such town object into view and points at it.
  void ButtonShowDecoration_Clicked();
  // A developer hook bound in the scene: the test table replaces the slide table for the run.
  void Test_MapSlider(int houseIndex);

  // The map content's height in the town camera's units, and the world height of such a value.
  static float MapHeightOf(float worldHeight);
  static float WorldHeightOf(float mapHeight);

 protected:
  // On a first start, the intro popup the start-up opens is read ahead while the town is built.
  void Awake() override;
  // The start-up sequence.
  void Start() override;
  // The back key when no popup is open and no switch animates.
  void Update() override;

 private:
  // The stored key the first run's end sets; without it the town opens with the intro.
  static constexpr const char* kFirstRunDoneKey = "AppfirstInitialized";
  static bool IsFirstRun();
  void StartUp();
  void ShowMenuButtons();
  void ShowGamePlayButtons();
  void MakeStarAnimation(int houseIndex, int shown, int stars);
  // The star-count label: the total of stars.
  void ShowStarCount();
  // The progress-changed handler's routine: the star-count panel takes the gem panel's place.
  static engine::Routine AnimateStarPanel(engine::Ref<MenuManagerNEW> self);
  static engine::Routine FirstTownAnim(engine::Ref<MenuManagerNEW> self);
  FrameScript* Frame(int houseIndex) const;
  // The index in townFurnObjects of the first town object without a look whose stars are
  // collected (and, when asked, never presented), or -1.
  int FirstAffordableTownObject(bool unpresentedOnly) const;
  // Points at town object `index` 0.75 s of real time after it came into view: object 0 waits
  // for the player (highlight, shadow, an endless hand, blocker off); another bounces, then its
  // hand pulses four times (`onHand` runs as it starts, `onHandFinished` when it ends).
  void PresentTownObject(int index, Action onHand, Action onHandFinished);
  // `shift`, a move of the map content in its local height, cut to what keeps the map covering
  // its view.
  float ClampedMapShift(float shift) const;
  // Runs the slide's completion, then the first slide that was asked for while it ran.
  void EndSlide(const Action& onCompleted);

  // Slides asked for while the map moved, in the order asked.
  std::vector<Action> waitingForSlide_;

  // The members that scene and template documents set, each under its own name.
  BOOST_DESCRIBE_CLASS(
      MenuManagerNEW, (Tarvo::TarvoLibs::Utils::SingletonBehaviour<MenuManagerNEW>),
      (canvasMenu, canvasGamePlay, canvasSettings, canvasShop, framesInMenu, imageButtonBack,
       buttonBack, imageButtonSettings, buttonSettings, imageButtonShowDecoration,
       buttonShowDecoration, canvasGroupButtonContinueLife, buttonContinueLife, buttonHowTo,
       diamondsPanel, collectedStarPanel, collectedStarPanelStar, collectedStarPanelValue,
       buttonRemoveAdsOffer, imageRemoveAdsOffer, contentMap, disablePanel, clouds, CoinAnimator,
       avatars, popupHowTo, popupGameStart, popupIntro, popupWarningQuitGame, townFurnObjects,
       townObjectSprites, townObjectExtraSprites, bgShadowFurn0, progressBarStar, activePanel,
       horizontalLayoutGroupGemandSarPanel, testListSlideMapTargetPositionY),
      (), ())
};

BOOST_DESCRIBE_STRUCT(MenuManagerNEW::TownObjectSpriteClass, (), (imageList, imageSelectionList))

}  // namespace game

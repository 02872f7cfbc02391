/*
 * Switches the town between its menu, gameplay, settings and shop panels and fades the shared
 * buttons to match. Opening a panel pushes the current one onto a history, and going back pops it,
 * so a shop opened from gameplay returns to gameplay. Each switch raises animPlaying, which keeps
 * Update from taking the back key until a button fade or a timed wait lowers it. Buttons lose
 * their taps as soon as they start to hide and regain them only when they have fully appeared.
 */
#include "town/MenuManagerNEW.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "foundation/AudioManager.h"
#include "foundation/CoroutineManagerExtensions.h"
#include "foundation/TarvoDebug.h"
#include "foundation/WaitAndDoUtil.h"
#include "services/shop/PopupAddRemoveController.h"
#include "services/shop/ShopManager.h"
#include "story/data/DataManagerNEW.h"
#include "story/data/GameProggressSaveData.h"
#include "story/gameplay/GamePlayManager.h"
#include "story/popups/PopupManager.h"
#include "town/DiamondsPanel.h"
#include "town/MenuManagerNEWParts.h"
#include "town/PopupHowTo.h"
#include "town/PopupWarningQuitGame.h"
#include "town/ProgressBarStar.h"
#include "town/SettingsManager.h"

namespace game {
namespace {

using namespace menu_parts;

using Tarvo::TarvoLibs::Utils::AudioManager;
using Tarvo::TarvoLibs::Utils::CoroutineManagerExtensions;
using Tarvo::TarvoLibs::Utils::TarvoDebug;
using Tarvo::TarvoLibs::Utils::WaitAndDoUtil;

}  // namespace

namespace menu_parts {

// Null when there is no popup manager or it has no popup parent; callers pass the result on as the
// parent.
engine::SceneObject* PopupLayer() {
  PopupManager* popups = PopupManager::instance();
  return popups ? popups->resultPopupParent.Get() : nullptr;
}

void ChangeMusic(AudioManager::BgMusicTypes music) {
  if (AudioManager* audio = AudioManager::instance()) audio->ChangeBackgroundMusic(music);
}

// Taps stop at once and the object is deactivated when the fade ends. The kill comes first because
// a fade-in still running would otherwise work against this one and enable the button at its end.
// Without an image there is no fade, and the button stays active but disabled.
void HideButton(engine::Image* image, const engine::Ref<engine::Button>& button) {
  if (button) button->SetInteractable(false);
  if (!image) return;
  engine::Tweens::Kill(*image);
  engine::Ref<engine::Button> hidden = button;
  engine::UiTweens::Fade(*image, 0, kFadeOutSeconds).OnComplete([hidden] {
    if (hidden) hidden->Owner().SetActive(false);
  });
}

// The object is activated at once, but taps and `then` wait for the end of the fade, so both
// depend on there being an image. The kill stops a running fade-out, whose end would deactivate
// the button again.
void ShowButton(engine::Image* image, const engine::Ref<engine::Button>& button,
                std::function<void()> then) {
  if (button) button->Owner().SetActive(true);
  if (!image) return;
  engine::Tweens::Kill(*image);
  engine::Ref<engine::Button> shown = button;
  engine::UiTweens::Fade(*image, 1, kFadeInSeconds)
      .SetDelay(kFadeInDelay)
      .OnComplete([shown, then = std::move(then)] {
        if (shown) shown->SetInteractable(true);
        then();
      });
}

}  // namespace menu_parts

// The second list is copied from the first. Members are initialised in the order of their
// declaration, so the first has to stay declared ahead of the second.
MenuManagerNEW::MenuManagerNEW()
    : listSlideMapTargetPositionY{-9,  -12.5f, -14.3f, -21.1f, -23,
                                  -29, -35.5f, -39.5f, -56.2f, -63.3f},
      testListSlideMapTargetPositionY(listSlideMapTargetPositionY) {}

// --- start-up and panels

bool MenuManagerNEW::IsFirstRun() { return !engine::Prefs::HasKey(kFirstRunDoneKey); }

void MenuManagerNEW::Awake() {
  SingletonBehaviour::Awake();
  // The base Awake runs first, so that this check sees its result: only the manager that is the
  // current instance reads the intro ahead, and only on a first run.
  if (instance() == this && IsFirstRun()) popupIntro.ReadAhead();
}

// An exception ends the start-up at the step that threw: it is logged, the later steps are
// skipped, and the steps already done stay in effect.
void MenuManagerNEW::Start() {
  try {
    StartUp();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("The town's start-up stopped: ") + e.what());
  }
}

void MenuManagerNEW::StartUp() {
  // The initial panel value becomes the bottom of the history. Opening the shop from the menu then
  // gives a history of initial, Menu, and going back pops Menu and leaves the initial entry.
  previousPanel.push_back(activePanel);
  activePanel = PanelType::Menu;
  ShowMenu(true, true);
  if (buttonBack) {
    buttonBack->SetInteractable(false);
    buttonBack->Owner().SetActive(false);
  }
  // Starts fully transparent, so the first ShowButton fades it in from nothing.
  if (imageButtonBack) imageButtonBack->SetAlpha(0);
  SetVisibilityOfButtonDecoration(MakeControl::MustMakeControl);
  SetVisibilityOfButtonContinueLife();
  if (canvasGamePlay) canvasGamePlay->SetActive(false);
  if (clouds) {
    engine::Transform& t = clouds->GetTransform();
    // The clouds drift 35 units down in 5 s and back up again, without end.
    engine::Tweens::LocalMoveY(t, t.LocalPosition().y - 35, 5).SetLoops(-1, engine::LoopType::Yoyo);
  }
  engine::Ref<MenuManagerNEW> self(this);
  // The total is read once the progress has loaded: before that it reads 0.
  auto showStars = [self] {
    if (self) self->ShowStarCount();
  };
  if (DataManagerNEW::InitializedDatas()) {
    showStars();
  } else if (DataManagerNEW* data = DataManagerNEW::instance()) {
    data->OnDataManagerIsReady.Add(showStars);
  }
  // The handler tests its reference, so a change that arrives after the manager is gone does
  // nothing.
  GameProggressSaveData::OnGameProggresDataChanged.Add([self] {
    if (!self) return;
    self->makeControlVisibilityOfButtonDecoration = true;
    CoroutineManagerExtensions::StartCoroutine(AnimateStarPanel(self));
  });
}

void MenuManagerNEW::ShowGamePlay(bool isAddPreviousList) {
  // With false the history stays as it is, and going back will not return to the panel that was
  // active before this call.
  if (isAddPreviousList) previousPanel.push_back(activePanel);
  activePanel = PanelType::GamePlay;
  animPlaying = true;
  canvasGamePlay->SetActive(true);
  ChangeMusic(AudioManager::BgMusicTypes::gamePlayBG);
  if (GamePlayManager* gameplay = GamePlayManager::instance()) gameplay->AnimateAndShow();
  if (canvasSettings) canvasSettings->SetActive(false);
  if (canvasShop) canvasShop->SetActive(false);
  // The gem counter stays for gameplay while the star panel fades out; settings and shop hide
  // both.
  HideMenuButtons(true, false);
}

void MenuManagerNEW::ShowSettings() {
  previousPanel.push_back(activePanel);
  activePanel = PanelType::Settings;
  animPlaying = true;
  if (canvasSettings) canvasSettings->SetActive(true);
  if (SettingsManager* settings = SettingsManager::instance()) settings->AnimateAndShow();
  if (canvasGamePlay) canvasGamePlay->SetActive(false);
  if (canvasShop) canvasShop->SetActive(false);
  HideMenuButtons(false, false);
  ChangeActivityOfDisablePanel(false);
}

void MenuManagerNEW::ShowShop() {
  previousPanel.push_back(activePanel);
  activePanel = PanelType::Shop;
  animPlaying = true;
  if (canvasShop) canvasShop->SetActive(true);
  if (ShopManager* shop = ShopManager::instance()) shop->AnimateAndShow();
  // The gameplay canvas is left as it is, so a shop opened during gameplay can close back onto it.
  if (canvasSettings) canvasSettings->SetActive(false);
  HideMenuButtons(false, false);
  ChangeActivityOfDisablePanel(false);
}

void MenuManagerNEW::ButtonSettings_Clicked() { ShowSettings(); }

void MenuManagerNEW::ButtonHowTo_Clicked() {
  popupHowTo.Instantiate(PopupLayer()).Init().Show(nullptr);
}

// Besides hiding the menu's buttons this brings in the back button, and the end of that fade is
// what lowers animPlaying after a panel has been opened.
void MenuManagerNEW::HideMenuButtons(bool isShowDiamondPanel, bool isShowStarPanel) {
  HideButton(imageButtonSettings.Get(), buttonSettings);
  HideButton(imageButtonShowDecoration.Get(), buttonShowDecoration);
  if (buttonContinueLife) buttonContinueLife->SetInteractable(false);
  if (canvasGroupButtonContinueLife) {
    // A fade still running on the group is stopped first, so that only this one decides its alpha
    // and its final deactivation.
    engine::Tweens::Kill(*canvasGroupButtonContinueLife);
    engine::Ref<engine::CanvasGroup> group = canvasGroupButtonContinueLife;
    engine::UiTweens::Fade(*canvasGroupButtonContinueLife, 0, kFadeOutSeconds).OnComplete([group] {
      if (group) group->Owner().SetActive(false);
    });
  }
  engine::Ref<MenuManagerNEW> self(this);
  ShowButton(imageButtonBack.Get(), buttonBack, [self] {
    if (self) self->animPlaying = false;
  });
  if (diamondsPanel) {
    if (isShowDiamondPanel) {
      diamondsPanel->Show();
    } else {
      diamondsPanel->Hide();
    }
  }
  ShowHideStarPanel(isShowStarPanel ? StarPanelVisibilitySetting::Show
                                    : StarPanelVisibilitySetting::Hide);
  if (progressBarStar) progressBarStar->Owner().SetActive(false);
  HideButton(imageRemoveAdsOffer.Get(), buttonRemoveAdsOffer);
}

// A setting other than Show or Hide changes nothing. Hide only fades to alpha 0 and leaves the
// panel's object active. Running fades are killed, so the latest call decides the outcome.
void MenuManagerNEW::ShowHideStarPanel(StarPanelVisibilitySetting setting) {
  float alpha;
  if (setting == StarPanelVisibilitySetting::Show) {
    alpha = 1;
    if (collectedStarPanel) collectedStarPanel->Owner().SetActive(true);
  } else if (setting == StarPanelVisibilitySetting::Hide) {
    alpha = 0;
  } else {
    return;
  }
  for (engine::Graphic* g : {static_cast<engine::Graphic*>(collectedStarPanel.Get()),
                             static_cast<engine::Graphic*>(collectedStarPanelStar.Get()),
                             static_cast<engine::Graphic*>(collectedStarPanelValue.Get())}) {
    if (!g) continue;
    engine::Tweens::Kill(*g);
    engine::UiTweens::Fade(*g, alpha, kFadeOutSeconds);
  }
}

void MenuManagerNEW::BackButton_Clicked() {
  TarvoDebug::Log("BackButton_Clicked : ", static_cast<int>(activePanel), " ",
                  previousPanel.size());
  // On any other panel there is nothing to close, so the player is asked about quitting, and
  // neither the history nor animPlaying changes.
  if (activePanel != PanelType::GamePlay && activePanel != PanelType::Settings &&
      activePanel != PanelType::Shop) {
    popupWarningQuitGame.Instantiate(PopupLayer()).Init().Show(nullptr);
    return;
  }
  // Kept because activePanel is overwritten next: the switch goes by the panel being left, while
  // the shop's case also looks at the one being returned to.
  const PanelType leaving = activePanel;
  animPlaying = true;
  if (!previousPanel.empty()) {
    activePanel = previousPanel.back();
    previousPanel.pop_back();
  } else {
    // With an empty history, going back leads to the menu.
    activePanel = PanelType::Menu;
  }
  switch (leaving) {
    case PanelType::GamePlay:
      if (GamePlayManager* gameplay = GamePlayManager::instance()) gameplay->CloseElements();
      ShowMenuButtons();
      ShowMenu(true, true);
      return;
    case PanelType::Settings:
      // The settings slide out and then deactivate their panel.
      if (SettingsManager* settings = SettingsManager::instance()) {
        settings->CloseElements();
      } else if (canvasSettings) {
        canvasSettings->SetActive(false);
      }
      ShowMenuButtons();
      ShowMenu(false, false);
      return;
    default:
      // The shop's slide-out ends by deactivating its panel.
      if (ShopManager* shop = ShopManager::instance()) {
        shop->CloseElements();
      } else if (canvasShop) {
        canvasShop->SetActive(false);
      }
      // From Menu to GamePlay to Shop, the pop has just made GamePlay active again, so only the
      // gameplay screen's buttons are restored and the menu's stay hidden.
      if (activePanel == PanelType::GamePlay) {
        ShowGamePlayButtons();
        return;
      }
      ShowMenuButtons();
      ShowMenu(false, false);
      return;
  }
}

// The counterpart of HideMenuButtons: the back button goes and the menu's buttons, gem counter,
// star panel and progress bar come back.
void MenuManagerNEW::ShowMenuButtons() {
  HideButton(imageButtonBack.Get(), buttonBack);
  engine::Ref<MenuManagerNEW> self(this);
  // Shared by the settings and the offer button; whichever fade ends first lowers the flag, and a
  // second call changes nothing.
  auto done = [self] {
    if (self) self->animPlaying = false;
  };
  ShowButton(imageButtonSettings.Get(), buttonSettings, done);
  SetVisibilityOfButtonDecoration(MakeControl::None);
  SetVisibilityOfButtonContinueLife();
  if (diamondsPanel) diamondsPanel->Show();
  ShowHideStarPanel(StarPanelVisibilitySetting::Show);
  if (progressBarStar) progressBarStar->Owner().SetActive(true);
  // Only while the offer runs: the return from the settings or the shop starts no offer routine
  // that would hide it again.
  if (PopupAddRemoveController::ShowsOfferButton()) {
    ShowButton(imageRemoveAdsOffer.Get(), buttonRemoveAdsOffer, done);
  }
}

// The back button stays visible but takes no taps for 1 s of real time. After that the flag is
// lowered and the gem counter, which ShowShop had hidden, comes back, while the star panel stays
// hidden as gameplay wants it.
void MenuManagerNEW::ShowGamePlayButtons() {
  if (buttonBack) buttonBack->SetInteractable(false);
  engine::Ref<MenuManagerNEW> self(this);
  WaitAndDoUtil::WaitAndDoRealtimeHb(this, 1, [self] {
    if (!self) return;
    if (self->buttonBack) self->buttonBack->SetInteractable(true);
    self->animPlaying = false;
    if (self->diamondsPanel) self->diamondsPanel->Show();
    self->ShowHideStarPanel(StarPanelVisibilitySetting::Hide);
  });
}

void MenuManagerNEW::ChangeActivityOfDisablePanel(bool makeDisable) {
  TarvoDebug::Log("ChangeActivityOfDisablePanel : ", makeDisable);
  if (disablePanel) disablePanel->SetActive(makeDisable);
}

// Reports the panel's own active flag, and false when no panel is set.
bool MenuManagerNEW::GetActivityOfDisablePanel() const {
  return disablePanel && disablePanel->ActiveSelf();
}

void MenuManagerNEW::Update() {
  // During a switch the key is left alone, so a second press cannot pop the history again before
  // the first switch has ended.
  if (animPlaying) return;
  // Taken by reference, so the dead entries at the top are removed from the shared stack itself.
  // Otherwise a popup that has been destroyed would keep blocking the back key.
  auto& stack = DataManagerNEW::CurrentBackButtonTarget();
  while (!stack.empty() && !stack.back()) stack.pop_back();
  // The key is taken only with no popup open: a popup on the stack takes the press itself.
  if (stack.empty() && engine::Engine::Current().GetInput().TakeBackKey()) BackButton_Clicked();
}

}  // namespace game

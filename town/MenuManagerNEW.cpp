#include "town/MenuManagerNEW.h"

#include "engine/Engine.h"
#include "engine/tween/Tweens.h"
#include "foundation/AudioManager.h"
#include "foundation/TarvoDebug.h"
#include "story/DataManagerNEW.h"
#include "story/GamePlayManager.h"
#include "story/PopupManager.h"
#include "town/DiamondsPanel.h"

namespace game {

using Tarvo::TarvoLibs::Utils::AudioManager;
using Tarvo::TarvoLibs::Utils::TarvoDebug;

void MenuManagerNEW::Start() {
  previousPanel.push_back(activePanel);
  activePanel = PanelType::Menu;
  ShowMenu(true, true);
  if (buttonBack) {
    buttonBack->SetInteractable(false);
    buttonBack->Owner().SetActive(false);
  }
  if (imageButtonBack) imageButtonBack->SetAlpha(0);
  if (canvasGamePlay) canvasGamePlay->SetActive(false);
}

void MenuManagerNEW::ShowGamePlay(bool isAddPreviousList) {
  if (isAddPreviousList) previousPanel.push_back(activePanel);
  activePanel = PanelType::GamePlay;
  animPlaying = true;
  canvasGamePlay->SetActive(true);
  if (AudioManager* audio = AudioManager::instance()) {
    audio->ChangeBackgroundMusic(AudioManager::BgMusicTypes::gamePlayBG);
  }
  if (GamePlayManager* gameplay = GamePlayManager::instance()) gameplay->AnimateAndShow();
  HideMenuButtons(true, false);
}

void MenuManagerNEW::HideMenuButtons(bool isShowDiamondPanel, bool isShowStarPanel) {
  (void)isShowStarPanel;  // the star-count panel comes with the town map
  if (buttonBack && imageButtonBack) {
    buttonBack->Owner().SetActive(true);
    engine::Tweens::Fade(*imageButtonBack, 1, 0.5).SetDelay(0.7).OnComplete([this] {
      buttonBack->SetInteractable(true);
      animPlaying = false;
    });
  }
  if (diamondsPanel) {
    if (isShowDiamondPanel) {
      diamondsPanel->Show();
    } else {
      diamondsPanel->Hide();
    }
  }
}

void MenuManagerNEW::BackButton_Clicked() {
  if (activePanel != PanelType::GamePlay) return;  // the quit confirmation comes with the town
  animPlaying = true;
  if (!previousPanel.empty()) {
    activePanel = previousPanel.back();
    previousPanel.pop_back();
  } else {
    activePanel = PanelType::Menu;
  }
  if (GamePlayManager* gameplay = GamePlayManager::instance()) gameplay->CloseElements();
  ShowMenuButtons();
  ShowMenu(true, true);
}

void MenuManagerNEW::ShowMenuButtons() {
  if (buttonBack && imageButtonBack) {
    buttonBack->SetInteractable(false);
    engine::Tweens::Kill(*imageButtonBack);
    engine::Tweens::Fade(*imageButtonBack, 0, 0.7).OnComplete([this] {
      buttonBack->Owner().SetActive(false);
    });
  }
  if (diamondsPanel) diamondsPanel->Show();
}

void MenuManagerNEW::ShowMenu(bool isChangeBgMusic, bool animateStarAndFrame) {
  (void)animateStarAndFrame;  // the town's opening chain comes with the town map
  if (PopupManager* popups = PopupManager::instance()) popups->ResetPopupQuee();
  if (isChangeBgMusic) {
    if (AudioManager* audio = AudioManager::instance()) {
      audio->ChangeBackgroundMusic(AudioManager::BgMusicTypes::townBG);
    }
  }
  ChangeActivityOfDisablePanel(false);
}

void MenuManagerNEW::ChangeActivityOfDisablePanel(bool makeDisable) {
  TarvoDebug::Log("ChangeActivityOfDisablePanel : ", makeDisable);
  if (disablePanel) disablePanel->SetActive(makeDisable);
}

bool MenuManagerNEW::GetActivityOfDisablePanel() const {
  return disablePanel && disablePanel->ActiveSelf();
}

void MenuManagerNEW::Update() {
  if (animPlaying) return;
  auto& stack = DataManagerNEW::CurrentBackButtonTarget();
  while (!stack.empty() && !stack.back()) stack.pop_back();
  if (stack.empty() && engine::Engine::Current().GetInput().TakeBackKey()) BackButton_Clicked();
}

}  // namespace game

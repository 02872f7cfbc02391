// MenuManagerNEW is the navigation manager of the main scene: it switches between the town menu
// and the gameplay panel, remembers where the back key leads, runs the back key when no popup is
// open, and owns the input blocker, a full-screen panel that takes every tap while a sequence
// runs (the last call wins). So far the menu is a list of house buttons (see HouseButton); the
// town map, its opening chain, the settings and shop panels, the menu's own buttons and the quit
// confirmation come with the town work. A single-instance behaviour of the main scene; main
// thread only; the engine owns it, its panels belong to the scene.
#pragma once

#include <vector>

#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "foundation/SingletonBehaviour.h"

namespace game {

class CoinAnimator;
class DiamondsPanel;

class MenuManagerNEW : public Tarvo::TarvoLibs::Utils::SingletonBehaviour<MenuManagerNEW> {
 public:
  enum class PanelType { Menu = 0, GamePlay = 1, Settings = 2, Shop = 3 };

  // Set in the scene.
  engine::Ref<engine::SceneObject> canvasGamePlay;
  engine::Ref<engine::Image> imageButtonBack;
  engine::Ref<engine::Button> buttonBack;
  engine::Ref<engine::Button> buttonHowTo;
  engine::Ref<DiamondsPanel> diamondsPanel;
  engine::Ref<engine::SceneObject> disablePanel;
  engine::Ref<class CoinAnimator> CoinAnimator;
  std::vector<engine::Sprite> avatars;

  PanelType activePanel = PanelType::Menu;
  std::vector<PanelType> previousPanel;
  bool animPlaying = false;

  const std::vector<engine::Sprite>& Avatars() const { return avatars; }
  engine::Button* ButtonHowTo() const { return buttonHowTo.Get(); }

  // Switches to the gameplay panel and opens the life of the current house.
  void ShowGamePlay(bool isAddPreviousList);
  // One level back: from the gameplay panel to the town menu.
  void BackButton_Clicked();
  // Hides the menu's own buttons and shows the back button and, when asked, the gem counter.
  void HideMenuButtons(bool isShowDiamondPanel, bool isShowStarPanel);
  // Back to the town menu: the queued popups are dropped.
  void ShowMenu(bool isChangeBgMusic, bool animateStarAndFrame);
  // true: the input blocker on; false: off.
  void ChangeActivityOfDisablePanel(bool makeDisable);
  bool GetActivityOfDisablePanel() const;

 protected:
  void Start() override;
  // The back key when no popup is open.
  void Update() override;

 private:
  void ShowMenuButtons();
};

}  // namespace game

/*
 * Keeps the gem label in step with the stored balance and fades the counter in and out. Start
 * writes the label and subscribes to gem changes; the handler refreshes at once or, while the
 * shared flag says gems are flying, later. Fly-in holds are counted in a static counter, and the
 * last one to go clears that flag.
 */
#include "town/DiamondsPanel.h"

#include <string>

#include "engine/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "foundation/AudioManager.h"
#include "foundation/WaitAndDoUtil.h"
#include "story/data/DataManagerNEW.h"
#include "story/gameplay/GamePlayManager.h"
#include "town/MenuManagerNEW.h"

namespace game {

void DiamondsPanel::Start() {
  Refresh();
  engine::Ref<DiamondsPanel> self(this);
  // The id is kept because OnDestroy needs it to take this handler off the static event, which can
  // outlive the panel.
  subscription_ = DataManagerNEW::OnDiamondsChanged.Add([self] {
    if (self) self->DataManager_OnDiamondsChanged();
  });
  if (!button) return;
  button->AddListener([] {
    Tarvo::TarvoLibs::Utils::AudioManager::PlayButtonClick();
    if (MenuManagerNEW* menu = MenuManagerNEW::instance()) menu->ShowShop();
  });
}

void DiamondsPanel::OnDestroy() { DataManagerNEW::OnDiamondsChanged.Remove(subscription_); }

void DiamondsPanel::Refresh() {
  if (diamondsValueField) diamondsValueField->SetText(std::to_string(DataManagerNEW::Diamonds()));
}

void DiamondsPanel::DataManager_OnDiamondsChanged() {
  if (GamePlayManager* gameplay = GamePlayManager::instance()) gameplay->BoosterSetGemAdIcon();
  if (!animPlaying) {
    Refresh();
    return;
  }
  engine::Ref<DiamondsPanel> self(this);
  // The balance is read when the wait ends, so several changes during one fly-in each write the
  // newest total.
  Tarvo::TarvoLibs::Utils::WaitAndDoUtil::WaitAndDoRealtimeHb(this, 5, [self] {
    if (self) self->Refresh();
  });
}

DiamondsPanel::FlyInHold::FlyInHold() {
  ++flyIns_;
  animPlaying = true;
}

DiamondsPanel::FlyInHold::~FlyInHold() { Release(); }

// A second call does nothing, so an early Release followed by the destructor counts down once.
// With two holds alive the count goes 2, 1, 0, and the flag falls at the last step.
void DiamondsPanel::FlyInHold::Release() {
  if (!held_) return;
  held_ = false;
  if (--flyIns_ == 0) animPlaying = false;
}

void DiamondsPanel::Show() {
  // A hide still fading would deactivate the counter after it is shown.
  for (engine::Graphic* g : {static_cast<engine::Graphic*>(gemImage.Get()),
                             static_cast<engine::Graphic*>(diamondsValueField.Get()),
                             static_cast<engine::Graphic*>(image.Get())}) {
    if (g) engine::Tweens::Kill(*g);
  }
  Owner().SetActive(true);
  for (engine::Graphic* g : {static_cast<engine::Graphic*>(gemImage.Get()),
                             static_cast<engine::Graphic*>(diamondsValueField.Get())}) {
    if (g) engine::UiTweens::Fade(*g, 1, 0.5).SetDelay(0.7);
  }
  if (!image) return;
  engine::Ref<engine::Button> clickable = button;
  // Taps come back only when this fade ends, 0.7 + 0.5 = 1.2 s after the call.
  engine::UiTweens::Fade(*image, 1, 0.5).SetDelay(0.7).OnComplete([clickable] {
    if (clickable) clickable->SetInteractable(true);
  });
}

void DiamondsPanel::Hide() {
  if (button) button->SetInteractable(false);
  for (engine::Graphic* g : {static_cast<engine::Graphic*>(gemImage.Get()),
                             static_cast<engine::Graphic*>(diamondsValueField.Get())}) {
    if (g) engine::UiTweens::Fade(*g, 0, 0.7);
  }
  if (!image) return;
  engine::Ref<engine::SceneObject> panel(&Owner());
  engine::UiTweens::Fade(*image, 0, 0.7).OnComplete([panel] {
    if (panel) panel->SetActive(false);
  });
}

}  // namespace game

/*
 * Keeps the stack of open popups in step with what is on screen. OpenAndScaleIn pushes and shows a
 * popup, and DestroyAndNotify ends it; in between, Update lets the back key close the one on top.
 */
#include "story/popups/CloseablePopup.h"

#include <utility>

#include "engine/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "foundation/AudioManager.h"
#include "foundation/WaitAndDoUtil.h"
#include "services/ads/AdController.h"
#include "story/data/DataManagerNEW.h"

namespace game {

void CloseablePopup::Open() { DataManagerNEW::CurrentBackButtonTarget().emplace_back(Owner()); }

bool CloseablePopup::IsOnTop() const {
  const auto& stack = DataManagerNEW::CurrentBackButtonTarget();
  return !stack.empty() && stack.back() == &Owner();
}

void CloseablePopup::Close() {
  if (IsOnTop()) DataManagerNEW::CurrentBackButtonTarget().pop_back();
}

void CloseablePopup::OpenAndScaleIn(engine::SceneObject& panel, float scale, double seconds) {
  Open();
  Owner().SetActive(true);
  // A full-screen popup lies above the banner while one is shown.
  engine::RectTransform& root = engine::RectTransform::Of(Owner());
  if (root.AnchorMin() == engine::Vec2{0, 0} && root.AnchorMax() == engine::Vec2{1, 1}) {
    const float inset = AdController::BannerInset();
    // Lifts the bottom edge and keeps the top with a centred pivot: an inset of 100 makes the root
    // 100 shorter and moves it up by 50.
    root.SetSizeDelta({root.SizeDelta().x, -inset});
    root.SetAnchoredPosition({0, inset / 2});
  }
  engine::Transform& t = panel.GetTransform();
  t.SetLocalScale({0, 0, 0});
  engine::Tweens::Scale(t, scale, seconds).SetEase(engine::Ease::OutBack).SetRealTime();
}

void CloseablePopup::PlayShowSound(float seconds) {
  using Tarvo::TarvoLibs::Utils::AudioManager;
  Tarvo::TarvoLibs::Utils::WaitAndDoUtil::WaitAndDoRealtime(*this, seconds, [] {
    if (AudioManager* audio = AudioManager::instance()) {
      audio->PlaySound(AudioManager::SoundType::popupShow);
    }
  });
}

bool CloseablePopup::DestroyAndNotify(std::function<void()>& onClosed) {
  // A second close, such as a tap during the first, must not destroy or notify again.
  if (ended_) return false;
  ended_ = true;
  // Taken first: between frames the popup is destroyed at once.
  std::function<void()> callback = std::exchange(onClosed, nullptr);
  // Called by its qualified name because an overriding Close may itself call DestroyAndNotify.
  CloseablePopup::Close();
  engine::Destroy(Owner());
  if (callback) callback();
  return true;
}

void CloseablePopup::Update() {
  if (!IsOnTop() || !engine::Engine::Current().GetInput().TakeBackKey()) return;
  // Popped before the virtual call, so the entry goes even if an override does not pop it.
  DataManagerNEW::CurrentBackButtonTarget().pop_back();
  Close();
}

}  // namespace game

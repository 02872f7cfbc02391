/*
 * Ties the demonstration scene's document to its code: Register names the fields and the tap
 * handler, and the engine calls the handler and Start. The fields must be bound before either
 * runs, as both use them without a test.
 */
#include "app/DemoScene.h"

#include "engine/ComponentRegistry.h"
#include "engine/SceneObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/document/Documents.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace app {

void DemoScene::Register(engine::ComponentRegistry& registry) {
  registry.Register<DemoScene>("DemoScene")
      .Field("counter", &DemoScene::counter_)
      .Field("status", &DemoScene::status_)
      .Field("button", &DemoScene::button_)
      .Operation("ButtonTap_Clicked", &DemoScene::ButtonTap_Clicked);
}

void DemoScene::AddScene(engine::SceneManager& scenes) {
  engine::Documents::RegisterScene(scenes, kName);
}

void DemoScene::Start() { StartRoutine(ShowReady()); }

void DemoScene::ButtonTap_Clicked() {
  counter_->SetText("Taps: " + std::to_string(++taps_));
  engine::Transform& t = button_->Owner().GetTransform();
  // The bounce is relative to the scale it finds, so tweens of an earlier tap are killed first.
  engine::Tweens::Kill(t, true);
  // Two yoyo loops of 0.25 seconds add 0.1 to the width and height and take it back.
  engine::Tweens::Scale(t, engine::Vec3{0.1f, 0.1f, 0}, 0.25)
      .SetRelative()
      .SetLoops(2, engine::LoopType::Yoyo);
  // The click sound is optional: a button without an audio source just stays silent.
  if (auto* sound = button_->Owner().GetComponent<engine::AudioSource>()) sound->Play();
}

engine::Routine DemoScene::ShowReady() {
  co_await engine::WaitSeconds(1);
  status_->SetText("Ready");
}

}  // namespace app

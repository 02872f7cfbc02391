#include "app/DemoScene.h"

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace app {
namespace {

engine::Label& AddLabel(engine::SceneObject& parent, const char* name, const char* text) {
  auto& label = engine::SceneObject::Create(name, &parent).AddComponent<engine::Label>();
  label.SetText(text);
  return label;
}

}  // namespace

void DemoScene::Build() {
  auto& root = engine::SceneObject::Create("Demo");
  AddLabel(root, "Title", "Vantora engine demo");
  AddLabel(root, "Counter", "Taps: 0");
  auto& button = engine::SceneObject::Create("TapButton", &root);
  button.AddComponent<engine::Button>();
  AddLabel(button, "Caption", "Tap me");
  AddLabel(root, "Status", "Starting");
  root.AddComponent<DemoScene>();
}

void DemoScene::Awake() {
  counter_ = Owner().Find("Counter")->GetComponent<engine::Label>();
  status_ = Owner().Find("Status")->GetComponent<engine::Label>();
}

void DemoScene::Start() {
  Owner().Find("TapButton")->GetComponent<engine::Button>()->AddListener([this] {
    counter_->SetText("Taps: " + std::to_string(++taps_));
  });
  StartRoutine(ShowReady());
}

engine::Routine DemoScene::ShowReady() {
  co_await engine::WaitSeconds(1);
  status_->SetText("Ready");
}

}  // namespace app

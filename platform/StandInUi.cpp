/*
 * Assembles simple screens from scene objects. Root makes the canvas, Stretched and Placed add
 * children under it, and Fill and Text put an image or a label on such an object. CaptionButton
 * combines them into a finished button.
 */
#include "platform/StandInUi.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace platform {

engine::SceneObject& StandInUi::Root(const char* name, int sortOrder) {
  auto& root = engine::SceneObject::Create(name);
  root.AddComponent<engine::Canvas>().SetSortOrder(sortOrder);
  return root;
}

engine::SceneObject& StandInUi::Stretched(const char* name, engine::SceneObject& parent) {
  auto& object = engine::SceneObject::Create(name, &parent);
  auto& rect = engine::RectTransform::Of(object);
  // Anchors in opposite corners with no extra size make the child follow its parent's size,
  // whatever that becomes.
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({1, 1});
  rect.SetSizeDelta({0, 0});
  rect.SetAnchoredPosition({0, 0});
  return object;
}

engine::SceneObject& StandInUi::Placed(const char* name, engine::SceneObject& parent,
                                       engine::Vec2 position, engine::Vec2 size) {
  auto& object = engine::SceneObject::Create(name, &parent);
  auto& rect = engine::RectTransform::Of(object);
  // Both anchors sit at the parent's middle, so the size is absolute and position {0, -400} means
  // 400 below the centre.
  rect.SetAnchors({0.5f, 0.5f});
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
  return object;
}

void StandInUi::Fill(engine::SceneObject& object, engine::Color color) {
  object.AddComponent<engine::Image>().SetColor(color);
}

engine::Label& StandInUi::Text(engine::SceneObject& object, const std::string& text, float size,
                               bool bold) {
  auto& label = object.AddComponent<engine::Label>();
  label.SetText(text);
  label.SetFontSize(size);
  label.SetBold(bold);
  label.SetWrap(true);
  label.SetAlignment(engine::Alignment::MiddleCenter);
  label.SetRaycastTarget(false);
  return label;
}

engine::Button& StandInUi::CaptionButton(engine::SceneObject& parent, const char* name,
                                         const std::string& caption, engine::Vec2 position,
                                         engine::Vec2 size, engine::Color color,
                                         std::function<void()> onClick) {
  auto& object = Placed(name, parent, position, size);
  Fill(object, color);
  auto& button = object.AddComponent<engine::Button>();
  button.AddListener(std::move(onClick));
  // The caption is a child object of its own, above the filled plate. Text turns its raycast
  // target off, so a tap on the letters is not caught by the label and can reach the button.
  Text(Stretched("Caption", object), caption, 24, true);
  return button;
}

}  // namespace platform

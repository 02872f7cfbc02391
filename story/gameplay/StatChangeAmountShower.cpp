/*
 * Sets up the text and colour of a floating amount, then lets tweens carry it through its life to
 * its destruction.
 */
#include "story/gameplay/StatChangeAmountShower.h"

#include <string>

#include "engine/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"

namespace game {

std::string StatChangeAmountShower::SignedText(int value) {
  std::string text = std::to_string(value);
  return value < 0 ? text : text.insert(0, 1, '+');
}

void StatChangeAmountShower::Init(int value, bool outlined) {
  textField->SetText(SignedText(value));
  textField->SetColor(value < 0 ? colorRed : colorGreen);
  if (outlined) textField->SetMaterial(outlinedMaterial);
  engine::Transform& t = rt->GetTransform();
  t.SetLocalScale({0, 0, 0});
  engine::Tweens::Scale(t, 1.0f, 0.25).SetEase(engine::Ease::OutBack);
  // The rise and the fade share a 0.75 s delay and a 1 s length, so the object goes after about
  // 1.75 s.
  engine::Tweens::LocalMoveY(t, t.LocalPosition().y + 50, 1).SetDelay(0.75);
  engine::UiTweens::Fade(*textField, 0, 1).SetDelay(0.75).OnComplete([label = textField] {
    if (label) engine::Destroy(label->Owner());
  });
}

}  // namespace game

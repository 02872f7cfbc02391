/*
 * Writes a start and an end colour into each of the two gradients, taken from fixed greys or from
 * the character's data.
 */
#include "story/gameplay/StatPanelBG.h"

#include "foundation/MyUtil.h"

namespace game {
namespace {

void SetKeys(engine::GradientEffect& effect, const std::string& start, const std::string& end) {
  using Tarvo::TarvoLibs::Utils::MyUtil;
  effect.SetKeys(MyUtil::GetRgbaValue(start), MyUtil::GetRgbaValue(end));
}

}  // namespace

void StatPanelBG::SetStatPanelBGColor(bool isNormal, const CharacterData* characterData) {
  // Handled before the character is looked at, so grey works with a null character too.
  if (!isNormal) {
    SetKeys(*statPanelBGFeather, "A3A3A3", "C2C2C2");
    SetKeys(*statPanelBGColor, "7D7D7D", "D3D3D3");
    return;
  }
  if (!characterData) return;
  const auto& feather = characterData->colorCodeStatsPanelBGFeather;
  const auto& color = characterData->colorCodeStatsPanelBGColor;
  SetKeys(*statPanelBGFeather, feather[0], feather[1]);
  SetKeys(*statPanelBGColor, color[0], color[1]);
}

}  // namespace game

// The built-in record of one character: its name and three two-key colour gradients (entry 0 at
// the start, entry 1 at the end; six hexadecimal digits each) for the stats panel's feather and
// background and the stat bars' frames. Held by the built-in table MyConstants::DICT_CHARACTERS,
// which lives for the whole run. Immutable once built: any thread may read.
#pragma once

#include <array>
#include <string>
#include <utility>

namespace game {

class CharacterData {
 public:
  using ColorPair = std::array<std::string, 2>;

  CharacterData(int characterID, std::string characterName, ColorPair colorCodeStatsPanelBGFeather,
                ColorPair colorCodeStatsPanelBGColor, ColorPair colorCodeStatBarFrame)
      : characterID(characterID),
        characterName(std::move(characterName)),
        colorCodeStatsPanelBGFeather(std::move(colorCodeStatsPanelBGFeather)),
        colorCodeStatsPanelBGColor(std::move(colorCodeStatsPanelBGColor)),
        colorCodeStatBarFrame(std::move(colorCodeStatBarFrame)) {}

  int characterID;
  std::string characterName;
  ColorPair colorCodeStatsPanelBGFeather;
  ColorPair colorCodeStatsPanelBGColor;
  ColorPair colorCodeStatBarFrame;
};

}  // namespace game

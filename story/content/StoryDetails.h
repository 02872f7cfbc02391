// The built-in details of one story: its character, name, intro text and success text. Held by
// the built-in table MyConstants::DICT_STORYDETAILS, which lives for the whole run; houses point
// at its entries. Immutable once built: any thread may read.
#pragma once

#include <string>
#include <utility>

namespace game {

class StoryDetails {
 public:
  StoryDetails(int storyID, int characterID, std::string storyName, std::string introText,
               std::string successText)
      : storyID(storyID),
        characterID(characterID),
        storyName(std::move(storyName)),
        introText(std::move(introText)),
        successText(std::move(successText)) {}

  int storyID;
  int characterID;  // key of MyConstants::DICT_CHARACTERS
  std::string storyName;
  std::string introText;
  std::string successText;
};

}  // namespace game

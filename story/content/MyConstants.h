// The game's built-in constants and tables: save-file names, booster prices and effects, gem
// amounts, limits, and the tables of house to story, story details, characters and album photos.
// The tables are built once, on first use, and never change: any thread may read them, and
// references into them stay valid for the whole run.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "story/content/CharacterData.h"
#include "story/content/StoryDetails.h"

namespace game {

class MyConstants {
 public:
  static constexpr const char* HOUSEDATAFILENAME = "HousesSaveData.dat";
  static constexpr const char* HOUSEDATABACKUPFILENAME = "HousesSaveData.bkp";
  static constexpr const char* GAMEDATAFILENAME = "GameProgressSaveData.dat";
  static constexpr const char* GAMEDATABACKUPFILENAME = "GameProgressSaveData.bkp";

  static constexpr int MAXVALSTATBMAC = 250;
  static constexpr int TOTALHOUSECOUNT = 10;
  static constexpr int BOOSTERREFRESH = 25;
  static constexpr int BOOSTERDISCARDCHOICES = 40;
  static constexpr int BOOSTERHEALTHPOTION = 30;
  static constexpr int BOOSTERSKILL = 50;
  static constexpr int BOOSTERADDEXTRATURNS = 75;
  static constexpr int BOOSTERHEALTHPOTIONADDHEALTH = 50;
  static constexpr int BOOSTERSKILLADDSKILL = 25;
  static constexpr int BOOSTERADDEXTRATURNSADDTURN = 3;
  static constexpr int STARTGEMAMOUNT = 50;
  static constexpr int TASKCOMPLETEDADDGEM = 25;
  static constexpr int DONTSHOWADSFORFIRSTXTURNS = 5;
  static constexpr int TOWNOBJECTGEMREBUY = 10;
  // Year, then day, then month.
  static constexpr const char* ADDPOPUPOFFER_DATETIMEFORMAT = "yyyy-dd-MM HH:mm:ss";
  static constexpr int MAXREWARDEDCOUNTLIMIT = 2;
  static constexpr int CHOICE_JACK_ST = 11;

  // House index -> story id.
  static const std::map<int, int>& DICT_RELATION_HOUSE_STORY();
  // Story id -> details; the key equals the details' storyID.
  static const std::map<int, StoryDetails>& DICT_STORYDETAILS();
  // Character id -> character; the key equals its characterID.
  static const std::map<int, CharacterData>& DICT_CHARACTERS();
  // Album photo id -> sprite resource path.
  static const std::map<int, std::string>& DICT_RELATION_PHOTOID_PATH();

  // The sprite path of a result's album photo: none for a negative id, and none with one log
  // line for an id the table lacks.
  static std::optional<std::string> AlbumPhotoPath(int albumPhotoId0);
  // The same photo as a sprite name: the table's paths start at the resource root, the sprite
  // loader looks under "Sprites/".
  static std::optional<std::string> AlbumPhotoSprite(int albumPhotoId0);
};

}  // namespace game

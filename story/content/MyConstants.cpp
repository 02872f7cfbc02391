/*
 * Holds the lookup tables that tie a house to its story, a story to its texts and main character,
 * and a photo id to its picture, with two helpers that resolve a photo. A lookup runs in steps:
 * the house index gives a story id, the story's details give a character id, and that id finds the
 * character. Each table is a function-local static returned by const reference, so it is built on
 * the first call and callers may keep pointers to its entries. The ids link the tables by value
 * alone, so a change in one must be matched in the others.
 */
#include "story/content/MyConstants.h"

#include <string_view>

#include "engine/Log.h"

namespace game {

// The data manager reads this table with at() for houses 0 to 9, so each of those keys must be
// present or the load raises. It also compares the result with the story id saved in the house:
// giving a house another story here makes players' saved lives in that house start afresh.
const std::map<int, int>& MyConstants::DICT_RELATION_HOUSE_STORY() {
  // The order is not one to one: house 0 plays story 10, and houses 5 and 7 are crossed, so house
  // 5 plays story 7 and house 7 plays story 5. Story 0 belongs to no house.
  static const std::map<int, int> table{{0, 10}, {1, 1}, {2, 2}, {3, 3}, {4, 4},
                                        {5, 7},  {6, 6}, {7, 5}, {8, 8}, {9, 9}};
  return table;
}

// Houses keep the address of their entry here, which stays valid because the map is static and is
// not changed after it is built. A house whose story id has no entry gets neither details nor a
// character.
const std::map<int, StoryDetails>& MyConstants::DICT_STORYDETAILS() {
  // In each entry the map key is repeated as the first argument and the second is the character
  // id; keep the first two numbers equal when adding a story. Stories 0 and 10 share character 0.
  // For house 7 the path is story 5, then character 7, "Aadav".
  static const std::map<int, StoryDetails> table{
      {0, StoryDetails(0, 0, "Selma's Birthday Party",
                       "Tarvoville was a town in ruins until Vezi returned here and fixed "
                       "everything with her friends. (Play Vantora 1 for this story) After serving "
                       "as the town's mayor for 4 years, she stepped down. Now she must prepare a "
                       "surprise birthday party for her best friend, Selma. She must also regain "
                       "her physique by winning the town's push up competition.",
                       "Fantastic! The birthday party was a blast, Selma loved it! I also managed "
                       "to regain my good form after working in an office for 4 years.")},
      {1, StoryDetails(1, 2, "Tutankhamun's Flute",
                       "Alyx the Adventurer recieved a call from a mysterious stranger. Meet with "
                       "him and uncover the secret of Tutankhamun's flute.",
                       "I've finally found the flute! What's so special about it? Why did that man "
                       "help me? I guess I will find answers soon.")},
      {2,
       StoryDetails(
           2, 3, "Violet's Ambition",
           "Violet always dreamt of being a famous designer. After quitting her prestigious "
           "business job, she might have a chance to prove herself as a great interior designer.",
           "I have finally realized my dreams! Everyone will know what a wonderful designer I "
           "am.")},
      {3, StoryDetails(3, 4, "Robert's Family",
                       "Robert wants to get married with his crush, Linda and have a big family "
                       "with 3 children.",
                       "I managed to establish my own little haven with Linda and the kids. I "
                       "don't know what can I ask more... Maybe a 4th child?")},
      {4, StoryDetails(4, 6, "Murder at Pepperditch Farm",
                       "Valeria is a police officer, but she wants to become a detective and solve "
                       "an important crime case.",
                       "That was a tricky case, but I feel very fulfilled now as it has been "
                       "solved. I proved myself as a detective!")},
      {5, StoryDetails(5, 7, "The Ultimate Hack",
                       "Hey there! I'm Aadav, a rookie hacker who wants to make a name for "
                       "himself. I must gather hacking tools and form up a hacker team. My "
                       "ultimate goal is to hack the world's most secure firewall, ULTRON!",
                       "I did it! I hacked the world's strongest firewall! Now everybody will know "
                       "my name as a legendary hacker!")},
      {6, StoryDetails(6, 8, "Alien Infiltration",
                       "Greetings from the Cosmos, I'm X43. An Alien from the distant space. My "
                       "people sent me to prepare the Earth for our conquest. I must blend in, "
                       "find the human self-defense weapons and finally set up a signal beam.",
                       "I completed my mission, but I won't let my people to hurt these poor "
                       "creatures. They need to be educated. ")},
      {7,
       StoryDetails(
           7, 9, "Mariam the Painter",
           "Hi, my name is Mariam. I have been drawing since I was 4. I want to make a name for "
           "myself as a painter, but I need to work hard for that. I must start in the streets, "
           "then win international recognition by winning a contest and finally get curated.",
           "I did it! Madame Chocomel curated my paintings and now I'm a world-famous painter! ")},
      {8, StoryDetails(8, 10, "Jackie vs Gundolf",
                       "Well met. I'm Jackie, a cursed sorcerer with magical powers. My only "
                       "friends in this life are the wizards in the Wizards Club. But something "
                       "terrible has happened! I must find the ones who killed my friends and took "
                       "their revenge! I must especially get their leader!",
                       "I defeated yet another great magician, but it doesn't bring me much joy at "
                       "all. I'm lonely once again...")},
      {9, StoryDetails(9, 12, "The Biggest Party",
                       "Sup? I'm Henry and I'm just starting college! I want to have lots of "
                       "friends and become the most popular kid around the campus. My ultimate "
                       "ambition is to have a huge party with lots of students.",
                       "Yeahhh boooy! That was some party! I've finally become the most popular "
                       "guy. Now I can focus on my studies, hehehe...")},
      {10, StoryDetails(10, 0, "Vezi Finds Love", "InroText",
                        "Fantastic! I was the star of the party and found the love of my life! "
                        "Time to help the other citizens of Tarvoville.")},
  };
  return table;
}

// Reached through the characterID of a story's details. An id used there but absent here leaves
// the house's character pointer null, so add the character before a story refers to it.
const std::map<int, CharacterData>& MyConstants::DICT_CHARACTERS() {
  // The key and the first argument must agree here too. Characters 1, 5, 11, 13 and 14 are not the
  // main character of any story in the details table, so a search by story does not lead to them.
  static const std::map<int, CharacterData> table{
      {0,
       CharacterData(0, "Vezi", {"F97D83", "F9AAAE"}, {"BF6064", "F9C2C4"}, {"F97D83", "F9AAAE"})},
      {1,
       CharacterData(1, "Selma", {"F97D83", "F9AAAE"}, {"BF6064", "F9C2C4"}, {"F97D83", "F9AAAE"})},
      {2,
       CharacterData(2, "Alyx", {"FFC13C", "FFDC91"}, {"C79018", "FFECC4"}, {"FFC13C", "FFDC91"})},
      {3, CharacterData(3, "Violet", {"FF613C", "FF8E67"}, {"FF441D", "FFA67D"},
                        {"FF613C", "FF8E67"})},
      {4, CharacterData(4, "Robert", {"5EA8C4", "98C2D3"}, {"3686A3", "C2D7DE"},
                        {"5EA8C4", "98C2D3"})},
      {5,
       CharacterData(5, "Linda", {"F97D83", "F9AAAE"}, {"BF6064", "F9C2C4"}, {"F97D83", "F9AAAE"})},
      {6, CharacterData(6, "Valeria", {"6860C4", "A6A1D3"}, {"2F25A3", "C0BEDE"},
                        {"6860C4", "A6A1D3"})},
      {7,
       CharacterData(7, "Aadav", {"6860C4", "A6A1D3"}, {"2F25A3", "C0BEDE"}, {"6860C4", "A6A1D3"})},
      {8,
       CharacterData(8, "X43", {"FFC13C", "FFDC91"}, {"C79018", "FFECC4"}, {"FFC13C", "FFDC91"})},
      {9, CharacterData(9, "Mariam", {"48AD5A", "77D98C"}, {"267834", "AFE6BA"},
                        {"48AD5A", "77D98C"})},
      {10, CharacterData(10, "Jackie", {"FF613C", "FF8E67"}, {"FF441D", "FFA67D"},
                         {"FF613C", "FF8E67"})},
      {11, CharacterData(11, "Gundolf", {"6860C4", "A6A1D3"}, {"2F25A3", "C0BEDE"},
                         {"6860C4", "A6A1D3"})},
      {12, CharacterData(12, "Henry", {"5EA8C4", "98C2D3"}, {"3686A3", "C2D7DE"},
                         {"5EA8C4", "98C2D3"})},
      {13,
       CharacterData(13, "Jack", {"6860C4", "A6A1D3"}, {"2F25A3", "C0BEDE"}, {"6860C4", "A6A1D3"})},
      {14, CharacterData(14, "Edward", {"6860C4", "A6A1D3"}, {"2F25A3", "C0BEDE"},
                         {"6860C4", "A6A1D3"})},
  };
  return table;
}

// Ids start at 15 and run without a gap to 21, while the file numbers start at 1: id 17 gives the
// picture ending in 3. The paths keep their "Sprites/" prefix, which AlbumPhotoSprite relies on.
const std::map<int, std::string>& MyConstants::DICT_RELATION_PHOTOID_PATH() {
  static const std::map<int, std::string> table{
      {15, "Sprites/AlbumPhotos/lunastory_1"}, {16, "Sprites/AlbumPhotos/lunastory_2"},
      {17, "Sprites/AlbumPhotos/lunastory_3"}, {18, "Sprites/AlbumPhotos/lunastory_4"},
      {19, "Sprites/AlbumPhotos/lunastory_5"}, {20, "Sprites/AlbumPhotos/lunastory_6"},
      {21, "Sprites/AlbumPhotos/lunastory_7"},
  };
  return table;
}

std::optional<std::string> MyConstants::AlbumPhotoPath(int albumPhotoId0) {
  // A negative id stands for a result without a photo, an ordinary case, so it leaves before the
  // lookup and writes no log line. An id such as 14 or 22 is a content mistake and reaches the
  // warning below.
  if (albumPhotoId0 < 0) return std::nullopt;
  const auto& table = DICT_RELATION_PHOTOID_PATH();
  // The path is copied into the result, so a caller may change it without touching the table.
  if (auto found = table.find(albumPhotoId0); found != table.end()) return found->second;
  engine::Log::Warning("Album photo " + std::to_string(albumPhotoId0) +
                       " has no entry in the photo table; no photo is shown");
  return std::nullopt;
}

// Builds on AlbumPhotoPath, so the same ids give none and the same warning is logged; calling both
// for one unknown id logs it twice.
std::optional<std::string> MyConstants::AlbumPhotoSprite(int albumPhotoId0) {
  std::optional<std::string> path = AlbumPhotoPath(albumPhotoId0);
  constexpr std::string_view kSpriteRoot = "Sprites/";
  // Id 15 becomes "AlbumPhotos/lunastory_1". The prefix is removed only when it is there, so a
  // table path without it would pass through unchanged.
  if (path && path->starts_with(kSpriteRoot)) path->erase(0, kSpriteRoot.size());
  return path;
}

}  // namespace game

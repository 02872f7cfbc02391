// The two content files as the game reads them, and what their results refer to: the photo
// table, the stat panel's attributes and the audio manager's named sounds.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/document/Documents.h"
#include "engine/document/FieldCodec.h"
#include "foundation/AudioManager.h"
#include "json/Serializer.h"
#include "story/content/MyConstants.h"
#include "story/data/DataManagerNEW.h"
#include "tests/content/ContentTest.h"

namespace contenttest {
namespace {

using A = game::EditorUtil::Attribute;
using game::ChoiceData;
using game::ChoiceResult;
using game::DataManagerNEW;
using Tarvo::TarvoLibs::Utils::AudioManager;

// The attributes with a bar on the gameplay screen's stat panel.
const std::set<A> kPanelAttributes{A::h, A::hp, A::b, A::m, A::c, A::a, A::w, A::karma};

// Calls `visit` with each choice of the loaded content and where it is.
void ForEachChoice(const std::function<void(const std::string&, const ChoiceData&)>& visit) {
  for (const auto& [id, story] : DataManagerNEW::DictStoryDatas()) {
    for (const auto& choice : story.choices) {
      visit("story " + std::to_string(id) + " choice " + std::to_string(choice->choice_no),
            *choice);
    }
  }
  for (const auto& choice : *DataManagerNEW::Choices()) {
    visit("pool choice " + std::to_string(choice->choice_no), *choice);
  }
}

// Calls `visit` with each result of the loaded content (choices and custom events).
void ForEachResult(const std::function<void(const std::string&, const ChoiceResult&)>& visit) {
  ForEachChoice([&](const std::string& where, const ChoiceData& choice) {
    for (std::size_t r = 0; r < choice.results.size(); ++r) {
      visit(where + " result " + std::to_string(r), choice.results[r]);
    }
  });
  for (const auto& [id, story] : DataManagerNEW::DictStoryDatas()) {
    for (std::size_t r = 0; r < story.customChanges.size(); ++r) {
      visit("story " + std::to_string(id) + " custom event " + std::to_string(r),
            story.customChanges[r]);
    }
  }
}

// The component entry of `type` in a document's object tree, or none.
const boost::json::object* FindComponent(const boost::json::value& objects, std::string_view type) {
  for (const auto& object : objects.as_array()) {
    if (const auto* components = object.as_object().if_contains("components")) {
      for (const auto& component : components->as_array()) {
        if (component.as_object().at("type").as_string() == type) return &component.as_object();
      }
    }
    if (const auto* children = object.as_object().if_contains("children")) {
      if (const auto* found = FindComponent(*children, type)) return found;
    }
  }
  return nullptr;
}

class ContentFilesTest : public ContentTest {};

TEST_F(ContentFilesTest, BothFilesReadIntoTheRecordsWithoutAMemberTheReaderWouldSkip) {
  // The data manager read them without a complaint.
  EXPECT_TRUE(log_.Lines().empty()) << log_.Lines().front();
  ASSERT_EQ(DataManagerNEW::DictStoryDatas().size(), 11u);
  ASSERT_TRUE(DataManagerNEW::Choices());
  EXPECT_GE(DataManagerNEW::Choices()->size(), 120u);

  // The same reader, told to fail on a member that no record declares; its error names the place.
  const json::Settings strict{.unknownMembers = json::UnknownMembers::kError};
  try {
    json::Serializer::Read<std::vector<std::optional<game::StoryData>>>(
        AssetText("StreamingAssets/stories_en.json"), strict);
    json::Serializer::Read<DataManagerNEW::ChoicePool>(AssetText("StreamingAssets/choices_en.json"),
                                                       strict);
  } catch (const json::Error& e) {
    ADD_FAILURE() << e.what();
  }
}

TEST_F(ContentFilesTest, EveryStoryStartsALifeTheScreenCanShow) {
  for (int id = 0; id <= 10; ++id) {
    SCOPED_TRACE("story " + std::to_string(id));
    const auto& story = DataManagerNEW::DictStoryDatas().at(id);
    EXPECT_EQ(story.storyID, id);
    EXPECT_GT(story.turn, 0);
    for (A code : kPanelAttributes) EXPECT_TRUE(story.attributes.contains(code)) << int(code);
    EXPECT_TRUE(story.attributes.contains(A::age));
    EXPECT_GT(story.attributes.at(A::hp), 0);
    std::set<int> numbers;
    for (const auto& choice : story.choices) {
      EXPECT_TRUE(choice->isStoryChoice) << choice->choice_no;
      // A resumed life finds its last-shown choices by number.
      EXPECT_TRUE(numbers.insert(choice->choice_no).second) << choice->choice_no;
    }
  }
  std::set<int> numbers;
  for (const auto& choice : *DataManagerNEW::Choices()) {
    EXPECT_FALSE(choice->isStoryChoice) << choice->choice_no;
    EXPECT_TRUE(numbers.insert(choice->choice_no).second) << choice->choice_no;
  }
}

TEST_F(ContentFilesTest, ResultsHaveTextsKnownPhotosAndIconsOfThePanel) {
  ForEachChoice([](const std::string& where, const ChoiceData& choice) {
    EXPECT_FALSE(choice.choice_text.empty()) << where;
    EXPECT_FALSE(choice.results.empty()) << where;
  });
  const auto& photos = game::MyConstants::DICT_RELATION_PHOTOID_PATH();
  ForEachResult([&](const std::string& where, const ChoiceResult& result) {
    EXPECT_FALSE(result.popUpText.empty()) << where;
    EXPECT_FALSE(result.popUpAudio.empty()) << where;
    EXPECT_TRUE(result.albumPhotoId0 == -1 || photos.contains(result.albumPhotoId0))
        << where << ": photo " << result.albumPhotoId0;
    // Every photo the content names is a picture of the assets.
    if (auto sprite = game::MyConstants::AlbumPhotoSprite(result.albumPhotoId0)) {
      EXPECT_TRUE(
          std::filesystem::exists(std::string(VANTORA_ASSETS_DIR "/Sprites/") + *sprite + ".png"))
          << where << ": photo " << result.albumPhotoId0 << " at " << *sprite;
    }
    for (const auto& icon : result.popupIcons) {
      EXPECT_TRUE(kPanelAttributes.contains(icon.attribute))
          << where << ": icon of attribute " << static_cast<int>(icon.attribute);
    }
  });
}

TEST_F(ContentFilesTest, EverySoundOfAResultIsANamedSoundOfTheAudioManager) {
  const char* scene = "Scenes/Main.json";
  files_.CreateDirs("assets/Scenes");
  files_.WriteFileAtomically(std::string("assets/") + scene, AssetText(scene));
  const auto document = engine::Documents::Current().Load("Scenes/Main");
  const boost::json::object* entry = FindComponent(document->at("objects"), "AudioManager");
  ASSERT_TRUE(entry) << "no audio manager in the scene";
  ASSERT_TRUE(entry->contains("audios"));
  AudioManager::String_Audio_Dictionary audios;
  engine::FieldCodec<AudioManager::String_Audio_Dictionary>::Read(entry->at("audios"), audios,
                                                                  engine::BindContext({}));
  // Each sound once, with the first result that names it.
  std::map<std::string, std::string> sounds;
  ForEachResult([&](const std::string& where, const ChoiceResult& result) {
    std::string name = result.popUpAudio;
    for (const std::string_view part : {"_erkek", "_kadin"}) {
      for (std::size_t at; (at = name.find(part)) != std::string::npos;)
        name.erase(at, part.size());
    }
    sounds.emplace(name, where);
  });
  for (const auto& [name, where] : sounds) {
    const auto found = audios.find(name);
    if (found == audios.end()) {
      ADD_FAILURE() << "no sound " << name << " (" << where << ")";
      continue;
    }
    // A clip that is missing would play as silence.
    EXPECT_TRUE(std::filesystem::exists(std::string(VANTORA_ASSETS_DIR "/Audio/") +
                                        found->second.name + ".wav"))
        << name << ": " << found->second.name;
  }
}

}  // namespace
}  // namespace contenttest

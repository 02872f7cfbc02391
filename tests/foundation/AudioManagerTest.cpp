/*
 * Drives AudioManager through a scene document instead of building it by hand: the fixture
 * registers the component types and puts a mixer, clips and a scene in place, and Make()
 * instantiates that scene and returns its manager. The tests then call the manager and compare the
 * clips AudioSystem lists as played, the mixer's parameters, the audio sources on the manager's
 * object and the stored preferences. A preference that should count at start has to be set before
 * Make(), and delayed sounds show up only once frames have been advanced.
 */
#include <algorithm>

#include "engine/Prefs.h"
#include "engine/audio/AudioSystem.h"
#include "engine/document/Documents.h"
#include "foundation/AudioManager.h"
#include "foundation/AudioManagerExtensionMethods.h"
#include "foundation/FoundationComponents.h"
#include "tests/support/EngineTest.h"
#include "tests/support/Wav.h"

namespace {

using engine::AudioSource;
using engine::AudioSystem;
using Tarvo::TarvoLibs::Utils::AudioManager;
using Tarvo::TarvoLibs::Utils::AudioManagerExtensionMethods;
using testsupport::EngineTest;
using testsupport::Strings;
using testsupport::Wav;
using Music = AudioManager::BgMusicTypes;

class AudioManagerTest : public EngineTest {
 protected:
  // Registration comes before any scene is instantiated because the scene document names
  // AudioManager by a type string.
  AudioManagerTest() {
    Tarvo::TarvoLibs::Utils::FoundationComponents::Register(engine::ComponentRegistry::Global());
    Put("Audio/Mixers/Main.json", R"({"groups": [{"name": "Master"},
        {"name": "Music", "parent": "Master", "volume": "musicvol"},
        {"name": "Sound", "parent": "Master", "volume": "soundvol"}]})");
    // The lengths matter later: a five-second run outlasts a music clip unless it loops, and one
    // second is enough for a sound to finish.
    for (const char* clip : {"Music/town", "Music/game"})
      Put(std::string("Audio/") + clip + ".wav", Wav(2));
    for (const char* clip : {"Sounds/click", "Sounds/pop", "Sounds/baby", "Sounds/win"}) {
      Put(std::string("Audio/") + clip + ".wav", Wav(0.5));
    }
    // Only two sound presets are filled in, which leaves kaymaSesi without a clip, and the keys
    // under "audios" are the short names that longer content names are matched to.
    Put("Scenes/Audio.json", R"({"objects": [{"name": "Audio", "components": [{
        "type": "AudioManager", "masterMixer": "Mixers/Main",
        "musicGroup": "Mixers/Main:Music", "soundGroup": "Mixers/Main:Sound",
        "musicTown": "Music/town", "musicGame": "Music/game",
        "soundPresets": {"buttonClick": "Sounds/click", "popupShow": "Sounds/pop"},
        "audios": {"baby": "Sounds/baby", "win": "Sounds/win"}}]}]})");
  }

  // Each call instantiates the scene again, so a second call yields a second manager. The scene
  // keeps ownership of the returned object, and at(0) throws if nothing was instantiated.
  AudioManager& Make() {
    auto tops = engine::Documents::Current().Instantiate("Scenes/Audio", nullptr, false);
    return *tops.at(0)->GetComponent<AudioManager>();
  }
  // The clips played so far, with " loop" for a looping one.
  static Strings Played() {
    Strings played;
    for (auto& p : AudioSystem::Current().Played()) {
      // The group is added only when the record has one, so looping town music routed through the
      // Music group reads "Music/town @Music loop".
      played.push_back(p.clip + (p.group.empty() ? "" : " @" + p.group) + (p.loop ? " loop" : ""));
    }
    return played;
  }
  static float Parameter(const char* name) {
    // Starts at 1, which no test expects, so a lookup that leaves the value untouched cannot pass
    // for 0 or -80.
    float db = 1;
    AudioSystem::Current().LoadMixer("Mixers/Main")->GetFloat(name, db);
    return db;
  }
  // Turns seconds into 60 frames each; adding 0.5 rounds to the nearest frame, so 0.45 gives 27.
  void Seconds(double s) { Frame(static_cast<int>(s * 60 + 0.5)); }
};

TEST_F(AudioManagerTest, TheFirstLaunchPlaysTheTownMusicOnceWhenTheTownIsShown) {
  AudioManager& audio = Make();
  EXPECT_EQ(AudioManager::instance(), &audio);
  EXPECT_TRUE(audio.Owner().SurvivesSceneChange());
  EXPECT_TRUE(Played().empty()) << "no music before the intro has run";
  // With no launch preference stored, Make() alone stays silent and this call is what starts the
  // music, without a loop.
  audio.ChangeBackgroundMusic(Music::townBG);
  EXPECT_EQ(Played(), (Strings{"Music/town @Music"}));
  audio.SetMusicOn(false);
  EXPECT_EQ(audio.musicSource->Loudness(), 0) << "the music switch silences it";
  // The default of 7 tells a stored 0 apart from a missing entry.
  EXPECT_EQ(engine::Prefs::GetInt("musicOn", 7), 0);
}

TEST_F(AudioManagerTest, LaterLaunchesLoopTheTownMusicAndComingBackFromAGameLoopsItAgain) {
  // This preference marks a later launch, so the looping music is already playing when Make()
  // returns.
  engine::Prefs::SetInt("AppfirstInitialized", 1);
  AudioManager& audio = Make();
  EXPECT_EQ(Played(), (Strings{"Music/town @Music loop"}));
  EXPECT_EQ(audio.musicSource->Volume(), 0.5f);
  audio.ChangeBackgroundMusic(Music::townBG);
  EXPECT_EQ(Played().size(), 1u) << "the same music again does not restart it";
  audio.ChangeBackgroundMusic(Music::gamePlayBG);
  audio.ChangeBackgroundMusic(Music::townBG);
  // The list is cumulative: the first entry comes from the start, the other two from the changes
  // to the game music and back.
  EXPECT_EQ(Played(), (Strings{"Music/town @Music loop", "Music/game @Music loop",
                               "Music/town @Music loop"}));
  Seconds(5);
  EXPECT_TRUE(audio.musicSource->IsPlaying()) << "the town music goes on after a game";
}

TEST_F(AudioManagerTest, TheSwitchesSetTheMixerAtStartAndAfterAMute) {
  engine::Prefs::SetInt("musicOn", 0);
  AudioManager& audio = Make();
  Frame();
  EXPECT_EQ(Parameter("musicvol"), -80);
  EXPECT_EQ(Parameter("soundvol"), 0);
  audio.MuteAll(true);
  EXPECT_EQ(Parameter("soundvol"), -80);
  // Unmuting has to return to the state of each switch, not open everything: music was switched
  // off and stays at -80 while sound goes back to 0.
  audio.MuteAll(false);
  EXPECT_EQ(Parameter("musicvol"), -80);
  EXPECT_EQ(Parameter("soundvol"), 0);
  audio.SetSoundOn(false);
  EXPECT_EQ(Parameter("soundvol"), -80);
  EXPECT_FALSE(audio.SoundOn());
}

TEST_F(AudioManagerTest, SoundsAreFoundByPresetByContentNameOrGivenAsAClip) {
  AudioManager& audio = Make();
  AudioManager::PlayButtonClick();
  audio.PlaySound(AudioManager::SoundType::kaymaSesi);  // no preset
  // "baby_kadin" resolves to the "baby" clip and "win_erkek_kadin" to "win", while an unknown or
  // empty name plays nothing. The six calls therefore leave three entries.
  audio.PlayGameplaySound("baby_kadin");
  audio.PlayGameplaySound("win_erkek_kadin");
  audio.PlayGameplaySound("unknown");
  audio.PlayGameplaySound("");
  EXPECT_EQ(Played(), (Strings{"Sounds/click @Sound", "Sounds/baby @Sound", "Sounds/win @Sound"}));
  // The three delays are 0.5, 1 and 1.5 seconds. After 0.45 s none has elapsed, and after 1.55 s
  // in total all have, in order of delay.
  audio.PlaySound(AudioManager::SoundType::popupShow, 0.5f);
  audio.PlayGameplaySound("baby", 1);
  AudioManagerExtensionMethods::Play(engine::AudioClip::Load("Sounds/win"), 1.5f);
  Seconds(0.45);
  EXPECT_EQ(Played().size(), 3u);
  Seconds(1.1);
  EXPECT_EQ(Played(), (Strings{"Sounds/click @Sound", "Sounds/baby @Sound", "Sounds/win @Sound",
                               "Sounds/pop @Sound", "Sounds/baby @Sound", "Sounds/win @Sound"}));
  AudioManagerExtensionMethods::Play(engine::AudioClip{});
  EXPECT_EQ(Played().size(), 6u) << "a none clip is ignored";
}

TEST_F(AudioManagerTest, ThePoolGrowsToTheMostSoundsAtOnceAndReusesTheLastHandedOut) {
  AudioManager& audio = Make();
  const auto click = engine::AudioClip::Load("Sounds/click");
  auto sources = [&] { return audio.Owner().GetComponents<AudioSource>(); };
  // The object also carries the music source, so the pool is measured as growth above this
  // baseline.
  const size_t music = sources().size();
  // Three plays without a frame in between overlap, so each needs a source of its own.
  for (int i = 0; i < 3; ++i) audio.Play(click);
  ASSERT_EQ(sources().size(), music + 3);
  AudioSource* last = sources().back();
  Seconds(1);
  audio.Play(click);
  EXPECT_EQ(sources().size(), music + 3);
  EXPECT_TRUE(last->IsPlaying()) << "the source handed out last plays again";
  const auto now = sources();
  // Exactly one source plays because no launch preference was set, which keeps the music silent,
  // and the earlier clicks ended during the second that passed.
  EXPECT_EQ(std::count_if(now.begin(), now.end(), [](AudioSource* s) { return s->IsPlaying(); }),
            1);
}

TEST_F(AudioManagerTest, StopEndsEverySourceOfThatClipAndNoOther) {
  AudioManager& audio = Make();
  const auto click = engine::AudioClip::Load("Sounds/click");
  const auto win = engine::AudioClip::Load("Sounds/win");
  audio.Play(click);
  audio.Play(click);
  audio.Play(win);
  audio.Stop(click);
  std::vector<std::string> playing;
  for (AudioSource* s : audio.Owner().GetComponents<AudioSource>()) {
    // The town music is left out so that only sound effects are compared.
    if (s->IsPlaying() && s->Clip() != audio.musicTown) playing.push_back(s->Clip().name);
  }
  EXPECT_EQ(playing, (Strings{"Sounds/win"}));
  audio.Play(click);
  // Four is the music source plus the three sources made by the first three plays; a fifth would
  // mean a stopped source was not taken up again.
  EXPECT_EQ(audio.Owner().GetComponents<AudioSource>().size(), 4u) << "stopped sources are reused";
}

TEST_F(AudioManagerTest, ASecondManagerRemovesItsWholeObject) {
  AudioManager& first = Make();
  AudioManager& second = Make();
  // The reference is taken while the second object still exists and turns false once it is
  // destroyed, which shows that the whole object goes and not just the component.
  engine::Ref<engine::SceneObject> duplicate(second.Owner());
  Frame();
  EXPECT_FALSE(duplicate);
  EXPECT_EQ(AudioManager::instance(), &first);
}

}  // namespace

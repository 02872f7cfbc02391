// Sound: clips, sources, mixer parameters and groups, the record of what played, the output.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "tests/support/EngineTest.h"
#include "tests/support/Wav.h"

namespace enginetest {
namespace {

using engine::AudioSource;
using engine::AudioSystem;
using engine::SceneObject;
using testsupport::EngineTest;
using testsupport::Strings;
using testsupport::Wav;

// Stands in for the real output and keeps each call as a line of text in arrival order, so a test
// can compare the whole sequence at once. Gains go through std::to_string, which prints six
// decimals: 1 becomes "1.000000".
struct FakeOutput : engine::AudioOutput {
  std::vector<std::string> calls;
  // The loop flag is left unnamed and out of the text, so a test on these lines can't tell a
  // looping voice from a single one.
  void Start(uint64_t voice, const engine::AudioClip& clip, bool, float gain) override {
    calls.push_back("start " + std::to_string(voice) + " " + clip.name + " " +
                    std::to_string(gain));
  }
  void SetGain(uint64_t voice, float gain) override {
    calls.push_back("gain " + std::to_string(voice) + " " + std::to_string(gain));
  }
  void Stop(uint64_t voice) override { calls.push_back("stop " + std::to_string(voice)); }
};

class AudioTest : public EngineTest {
 protected:
  // The mixer file has to be put in place before LoadMixer reads it. Music and Sound each expose a
  // volume parameter; Master has none, which the test of exposed parameters relies on.
  AudioTest() {
    Put("Audio/Mixers/Main.json", R"({"groups": [{"name": "Master"},
        {"name": "Music", "parent": "Master", "volume": "musicvol"},
        {"name": "Sound", "parent": "Master", "volume": "soundvol"}]})");
    Put("Audio/Sounds/beep.wav", Wav(0.5));
    mixer_ = AudioSystem::Current().LoadMixer("Mixers/Main");
  }
  // Each source gets a scene object of its own, so destroying one source's owner leaves the others
  // alone. Needs mixer_ to be loaded, as it is used without a check.
  AudioSource& Source(const char* clip, const char* group) {
    auto& source = SceneObject::Create("Speaker").AddComponent<AudioSource>();
    source.SetClip(engine::AudioClip::Load(clip));
    source.SetOutputGroup(mixer_->FindGroup(group));
    return source;
  }
  engine::AudioMixer* mixer_;
};

TEST_F(AudioTest, ASourcePlaysItsClipForItsLengthThroughItsGroup) {
  ASSERT_NE(mixer_, nullptr);
  AudioSource& source = Source("Sounds/beep", "Music");
  EXPECT_DOUBLE_EQ(source.Clip().seconds, 0.5);
  source.SetVolume(0.5f);
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  // The half-second clip must still sound after 29 frames and be over after 31, which fits 30
  // frames at 60 a second.
  Frame(29);
  EXPECT_TRUE(source.IsPlaying());
  Frame(2);
  EXPECT_FALSE(source.IsPlaying());
  source.SetLoop(true);
  source.Play();
  // 90 frames are about three lengths of the clip, so only a source that loops is still playing.
  Frame(90);
  EXPECT_TRUE(source.IsPlaying());
  source.SetEnabled(false);
  EXPECT_FALSE(source.IsPlaying());
  // One record for each Play call: the rounds of the loop add none.
  ASSERT_EQ(AudioSystem::Current().Played().size(), 2u);
  const engine::PlayRecord& first = AudioSystem::Current().Played()[0];
  EXPECT_EQ(first.clip, "Sounds/beep");
  EXPECT_EQ(first.group, "Music");
  EXPECT_EQ(first.volume, 0.5f);
  EXPECT_FALSE(first.loop);
}

TEST_F(AudioTest, ExposedParametersSetTheGainOfTheirGroups) {
  AudioSource& music = Source("Sounds/beep", "Music");
  AudioSource& sound = Source("Sounds/beep", "Sound");
  EXPECT_TRUE(mixer_->SetFloat("musicvol", -80));
  EXPECT_FALSE(mixer_->SetFloat("mastervol", 0)) << "not exposed";
  // Starts at a value the mixer was never given, so a GetFloat that wrote nothing would show.
  float db = 1;
  EXPECT_TRUE(mixer_->GetFloat("musicvol", db));
  EXPECT_EQ(db, -80);
  // Exactly 0 is expected, though -80 dB as a plain ratio would be 0.0001: the bottom of the range
  // counts as silence.
  EXPECT_EQ(music.Loudness(), 0);
  EXPECT_EQ(sound.Loudness(), 1);
  // 10^(-6.0206 / 20) is about 0.5, half the loudness.
  mixer_->SetFloat("soundvol", -6.0206f);
  EXPECT_NEAR(sound.Loudness(), 0.5f, 1e-4);
}

TEST_F(AudioTest, TheOutputFollowsTheSourcesAndAMissingClipIsSilenceWithOneLine) {
  FakeOutput output;
  AudioSystem::Current().SetOutput(&output);
  AudioSource& music = Source("Sounds/beep", "Music");
  music.SetLoop(true);
  music.Play();
  Frame();
  mixer_->SetFloat("musicvol", -80);
  Frame();
  engine::Destroy(music.Owner());
  Frame();
  // Turning the group down to silence only sends gain 0 and the voice goes on; it is stopped once
  // its owner is destroyed.
  EXPECT_EQ(output.calls, (Strings{"start 1 Sounds/beep 1.000000", "gain 1 1.000000",
                                   "gain 1 0.000000", "stop 1"}));

  AudioSource& missing = Source("Sounds/none", "Sound");
  missing.SetPlayOnStart(true);
  missing.SetEnabled(false);
  // Enabling it again with play-on-start set counts as a play. With the Play below and the
  // music's, that makes the three records.
  missing.SetEnabled(true);
  missing.Play();
  EXPECT_FALSE(missing.IsPlaying());
  EXPECT_EQ(AudioSystem::Current().Played().size(), 3u) << "recorded though silent";
  int lines = 0;
  for (auto& line : log_.Lines())
    lines += line.find("Audio/Sounds/none.wav is missing") != std::string::npos;
  EXPECT_EQ(lines, 1);
  // Still the four calls from the music: a missing clip never reaches the output.
  EXPECT_EQ(output.calls.size(), 4u);
  // The output lives on this test's stack, so the system must let go of it before the test
  // returns.
  AudioSystem::Current().SetOutput(nullptr);
}

// A clip's length comes from its header alone when the chunks before the sound are short, and
// from the whole file when they reach further; a cut file counts the sound it still holds.
TEST_F(AudioTest, AClipsLengthIsReadFromItsHeaderWhereverItsSoundBegins) {
  const std::string wav = Wav(0.5);
  // Puts a LIST chunk of the given size between the 12-byte RIFF header and the format chunk. Its
  // size field is little-endian: 3000 is 0x0BB8, written B8 0B 00 00.
  const auto withNote = [&](size_t noteBytes) {
    std::string note = "LIST" + std::string(4, '\0') + std::string(noteBytes, 'n');
    for (int i = 0; i < 4; ++i) note[4 + i] = static_cast<char>(noteBytes >> (8 * i) & 0xFF);
    return wav.substr(0, 12) + note + wav.substr(12);
  };
  // Seconds of -1 mark a file that must not load. The cut file keeps 2000 of the 4000 sound bytes
  // after the 44-byte header, hence 0.25; "no format" drops bytes 12 to 35, the format chunk.
  const struct {
    const char* name;
    std::string bytes;
    double seconds;
  } cases[] = {
      {"plain", wav, 0.5},
      {"short note", withNote(100), 0.5},
      {"note past the header", withNote(3000), 0.5},
      {"cut", wav.substr(0, 44 + 2000), 0.25},
      {"no format", wav.substr(0, 12) + wav.substr(36), -1},
      {"no WAV", "RIFF", -1},
  };
  for (const auto& c : cases) {
    Put(std::string("Audio/Sounds/") + c.name + ".wav", c.bytes);
    const engine::AudioClip& clip =
        AudioSystem::Current().LoadClip(std::string("Sounds/") + c.name);
    EXPECT_EQ(clip.Exists(), c.seconds >= 0) << c.name;
    if (c.seconds >= 0) {
      EXPECT_DOUBLE_EQ(clip.seconds, c.seconds) << c.name;
    } else {
      EXPECT_TRUE(log_.Has(std::string("The audio clip res/Audio/Sounds/") + c.name +
                           ".wav is no WAV sound."))
          << c.name;
    }
  }
}

TEST_F(AudioTest, ABadMixerDocumentIsLogged) {
  // A and B name each other as parent, so a walk up from either would never reach a root.
  Put("Audio/Mixers/Loop.json",
      R"({"groups": [{"name": "A", "parent": "B"}, {"name": "B", "parent": "A"}]})");
  EXPECT_EQ(AudioSystem::Current().LoadMixer("Mixers/Loop"), nullptr);
  EXPECT_EQ(AudioSystem::Current().LoadMixer("Mixers/None"), nullptr);
  EXPECT_TRUE(log_.Has("Audio mixer Mixers/Loop: the groups' parents go round in a circle"));
  EXPECT_TRUE(log_.Has("There is no audio mixer at Audio/Mixers/None.json."));
}

}  // namespace
}  // namespace enginetest

// AudioManager is the game's one audio service: background music on a source of its own, one-shot
// sounds on a pool of sources that grows to the most sounds played at once, and the player's
// music and sound switches (the preferences "musicOn" and "soundOn") applied through the mixer's
// exposed parameters "musicvol" and "soundvol" (0 dB on, -80 dB off). Sounds are named by a
// preset type, by a name from the story content, or given as a clip. It survives scene changes
// and keeps its own registration; a later duplicate removes its whole object. The fields from
// masterMixer on are set by the scene document. Main thread only; the engine owns the manager
// and its sources, the mixer and clips belong to the engine's audio.
#pragma once

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>
#include <deque>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "foundation/SerializableDictionary.h"

namespace Tarvo::TarvoLibs::Utils {

class AudioManager : public engine::Behaviour {
 public:
  enum class SoundType {
    buttonClick = 0,
    popupShow = 1,
    choicesPop = 2,
    elmasYukariGiderken = 3,
    elmasYerlesirken = 4,
    statChangeAudio = 5,
    tabloBounce = 6,
    kaymaSesi = 7,
    townItemChange = 8,
  };
  BOOST_DESCRIBE_NESTED_ENUM(SoundType, buttonClick, popupShow, choicesPop, elmasYukariGiderken,
                             elmasYerlesirken, statChangeAudio, tabloBounce, kaymaSesi,
                             townItemChange)
  enum class BgMusicTypes { none = 0, townBG = 1, gamePlayBG = 2 };

  using SoundType_AudioClip_Dict = SerializableDictionary<SoundType, engine::AudioClip>;
  using String_Audio_Dictionary = SerializableDictionary<std::string, engine::AudioClip>;

  // Made in the creation step, not by the document.
  engine::Ref<engine::AudioSource> musicSource;
  engine::AudioMixer* masterMixer = nullptr;
  engine::AudioMixerGroup* musicGroup = nullptr;
  engine::AudioMixerGroup* soundGroup = nullptr;
  engine::AudioClip musicTown;
  engine::AudioClip musicGame;
  SoundType_AudioClip_Dict soundPresets;
  String_Audio_Dictionary audios;

  // The registered manager, or none.
  static AudioManager* instance() { return instance_.Get(); }

  // Absent counts as on.
  bool MusicOn() const;
  void SetMusicOn(bool on);
  bool SoundOn() const;
  void SetSoundOn(bool on);

  // True silences music and sounds; false puts the switches back.
  void MuteAll(bool mute);
  // Starts the looped town music, unless this is the first launch (no "AppfirstInitialized")
  // and `isPlayMusic` is false.
  void CheckAndStartBGMusics(bool isPlayMusic = false);
  // Switches the music; the same type as the one playing changes nothing.
  void ChangeBackgroundMusic(BgMusicTypes musicType);
  BgMusicTypes CurrentPlayingBGMusic() const { return currentPlayingBGMusic; }

  // The preset clip of the type, now or after `delay` scaled seconds; none without a preset.
  void PlaySound(SoundType soundType);
  void PlaySound(SoundType soundType, float delay);
  // The click of every button, on the registered manager.
  static void PlayButtonClick();
  // The clip named by the story content, without any "_erkek" or "_kadin" in the name; an
  // unknown name plays nothing.
  void PlayGameplaySound(const std::string& sound);
  void PlayGameplaySound(const std::string& sound, float delay);
  // On a pooled source; a none clip is ignored.
  void Play(const engine::AudioClip& clip);
  // Stops every handed-out source that is playing this clip.
  void Stop(const engine::AudioClip& clip);

 protected:
  void Awake() override;
  void Start() override { ApplyMixerSettings(); }

 private:
  void Play(const engine::AudioClip& clip, float delay);
  void ApplyMixerSettings();
  void SetVolumes(float music, float sound);
  const engine::AudioClip* GameplayClip(const std::string& sound) const;

  std::vector<engine::Ref<engine::AudioSource>> inUseSources;
  std::deque<engine::Ref<engine::AudioSource>> availableSources;
  BgMusicTypes currentPlayingBGMusic = BgMusicTypes::none;

  static inline engine::Ref<AudioManager> instance_;

  // The members that scene and template documents set, each under its own name.
  BOOST_DESCRIBE_CLASS(AudioManager, (engine::Behaviour),
                       (masterMixer, musicGroup, soundGroup, musicTown, musicGame, soundPresets,
                        audios),
                       (), ())
};

}  // namespace Tarvo::TarvoLibs::Utils

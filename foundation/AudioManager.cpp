/*
 * Plays music on one source and sounds on a pool, and turns the stored switches into mixer levels.
 * Awake registers the manager and makes the music source, which the music methods use without a
 * check, so they need it to have run. Every sound, whether preset, story name or delayed, ends in
 * Play(clip), which recycles finished sources before adding one. The switches live in the
 * preferences and are read again for each mixer update.
 */
#include "foundation/AudioManager.h"

#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "foundation/WaitAndDoUtil.h"

namespace Tarvo::TarvoLibs::Utils {
namespace {

constexpr float kOn = 0;
constexpr float kOff = -80;
constexpr float kMusicVolume = 0.5f;

// Each search starts at the front again, so a match that an erasure joins together goes too:
// "_er_erkekkek" becomes "_erkek", then nothing. The part must not be empty, since an empty one is
// found every time and the loop would not end.
void EraseAll(std::string& text, std::string_view part) {
  for (size_t at; (at = text.find(part)) != std::string::npos;) text.erase(at, part.size());
}

}  // namespace

void AudioManager::Awake() {
  // A duplicate leaves before it adds a source or touches the registration, so the first manager's
  // music plays on.
  if (instance_ && instance_ != this) {
    engine::Destroy(Owner());
    return;
  }
  instance_ = this;
  Owner().MarkSurvivesSceneChange();
  auto& source = Owner().AddComponent<engine::AudioSource>();
  source.SetOutputGroup(musicGroup);
  source.SetVolume(kMusicVolume);
  musicSource = source;
  // Comes last because it uses musicSource at once. On a first launch it returns early and the
  // current type stays none.
  CheckAndStartBGMusics(false);
}

bool AudioManager::MusicOn() const { return engine::Prefs::GetInt("musicOn", 1) == 1; }

void AudioManager::SetMusicOn(bool on) {
  engine::Prefs::SetInt("musicOn", on ? 1 : 0);
  ApplyMixerSettings();
}

bool AudioManager::SoundOn() const { return engine::Prefs::GetInt("soundOn", 1) == 1; }

void AudioManager::SetSoundOn(bool on) {
  engine::Prefs::SetInt("soundOn", on ? 1 : 0);
  ApplyMixerSettings();
}

// Without a mixer the levels go nowhere, but the setters have already stored the switch.
void AudioManager::SetVolumes(float music, float sound) {
  if (!masterMixer) return;
  masterMixer->SetFloat("musicvol", music);
  masterMixer->SetFloat("soundvol", sound);
}

void AudioManager::ApplyMixerSettings() {
  SetVolumes(MusicOn() ? kOn : kOff, SoundOn() ? kOn : kOff);
}

// Muting writes only the mixer levels; the stored switches stay as they are, which is what lets
// unmuting restore them.
void AudioManager::MuteAll(bool mute) {
  if (mute) {
    SetVolumes(kOff, kOff);
  } else {
    ApplyMixerSettings();
  }
}

void AudioManager::CheckAndStartBGMusics(bool isPlayMusic) {
  if (!engine::Prefs::HasKey("AppfirstInitialized") && !isPlayMusic) return;
  currentPlayingBGMusic = BgMusicTypes::townBG;
  musicSource->SetPlayOnStart(false);
  musicSource->SetClip(musicTown);
  musicSource->SetLoop(true);
  musicSource->SetVolume(kMusicVolume);
  musicSource->SetOutputGroup(musicGroup);
  musicSource->Play();
}

void AudioManager::ChangeBackgroundMusic(BgMusicTypes musicType) {
  // After a first launch the current type is still none, so a request for townBG gets past this
  // check and starts the music.
  if (musicType == currentPlayingBGMusic) return;
  if (musicType == BgMusicTypes::townBG) {
    // Back from the gameplay music the town music loops again; the first launch's town music,
    // which the creation step did not start, plays once.
    const bool backFromGameplay = currentPlayingBGMusic == BgMusicTypes::gamePlayBG;
    currentPlayingBGMusic = BgMusicTypes::townBG;
    musicSource->SetLoop(backFromGameplay);
    musicSource->SetClip(musicTown);
  } else {
    currentPlayingBGMusic = BgMusicTypes::gamePlayBG;
    musicSource->SetLoop(true);
    musicSource->SetClip(musicGame);
  }
  musicSource->Play();
}

void AudioManager::PlaySound(SoundType soundType) {
  if (auto it = soundPresets.find(soundType); it != soundPresets.end()) Play(it->second);
}

void AudioManager::PlaySound(SoundType soundType, float delay) {
  if (auto it = soundPresets.find(soundType); it != soundPresets.end()) Play(it->second, delay);
}

void AudioManager::PlayButtonClick() {
  if (AudioManager* manager = instance()) manager->PlaySound(SoundType::buttonClick);
}

// Strips the suffixes from a copy, so "door_erkek" and "door_kadin" both look up "door". The
// result points into audios.
const engine::AudioClip* AudioManager::GameplayClip(const std::string& sound) const {
  std::string name = sound;
  EraseAll(name, "_erkek");
  EraseAll(name, "_kadin");
  auto it = audios.find(name);
  return it == audios.end() ? nullptr : &it->second;
}

void AudioManager::PlayGameplaySound(const std::string& sound) {
  if (const engine::AudioClip* clip = GameplayClip(sound)) Play(*clip);
}

void AudioManager::PlayGameplaySound(const std::string& sound, float delay) {
  if (const engine::AudioClip* clip = GameplayClip(sound)) Play(*clip, delay);
}

// Stopped sources stay in the in-use list; the next Play finds them idle and moves them to the
// available ones.
void AudioManager::Stop(const engine::AudioClip& clip) {
  for (const engine::Ref<engine::AudioSource>& source : inUseSources) {
    if (source && source->IsPlaying() && source->Clip() == clip) source->Stop();
  }
}

void AudioManager::Play(const engine::AudioClip& clip) {
  if (clip.IsNone()) return;
  // Walks backwards so that an erasure does not shift the entries still to be visited. With A
  // playing and B and C finished, C and then B become available, and with no others waiting C is
  // taken first.
  for (size_t i = inUseSources.size(); i-- > 0;) {
    if (!inUseSources[i]->IsPlaying()) {
      availableSources.push_back(inUseSources[i]);
      inUseSources.erase(inUseSources.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  if (availableSources.empty()) {
    auto& added = Owner().AddComponent<engine::AudioSource>();
    added.SetOutputGroup(soundGroup);
    added.SetPlayOnStart(false);
    availableSources.emplace_back(added);
  }
  engine::Ref<engine::AudioSource> source = availableSources.front();
  availableSources.pop_front();
  inUseSources.push_back(source);
  source->SetClip(clip);
  source->Play();
}

// The clip is captured by value, since the caller's reference may be gone when the delay ends.
void AudioManager::Play(const engine::AudioClip& clip, float delay) {
  WaitAndDoUtil::WaitAndDo(*this, delay, [this, clip] { Play(clip); });
}

}  // namespace Tarvo::TarvoLibs::Utils

/*
 * Joins the sound-effect player, the music player and the mixer behind static calls. A settings
 * provider is installed at creation, backed by the preference store, and replaced at each
 * Initialize; its change event rewrites the levels of both mixer groups. Muting also works on the
 * mixer, whereas a temporary lowering of the music goes through the music player and leaves the
 * group's level alone.
 */
#include "ui/audio/audio_manager.h"

#include "foundation/text/enum_extensions.h"
#include "ui/audio/audio_asset_collection.h"
#include "ui/audio/audio_utilities.h"

namespace fernwake::ui {

void AudioManager::OnCreate() {
  StaticComponent::OnCreate();
  // A component that is not Instance() sets up nothing. The null settings select the preference
  // store until Initialize supplies a Settings.
  if (Instance() == this) InitializeWith(nullptr);
}

void AudioManager::OnDestroy() {
  if (Instance() == this) Deinitialize();
  StaticComponent::OnDestroy();
}

void AudioManager::Initialize(app::Settings* settings) {
  if (AudioManager* self = Instance()) self->InitializeWith(settings);
}

void AudioManager::InitializeWith(app::Settings* settings) {
  // The earlier provider goes first, so a repeated Initialize leaves neither a subscription nor a
  // player pointing at it.
  Deinitialize();
  if (settings != nullptr) {
    _audioPlayerSettings = std::make_unique<SettingsAudioPlayerSettings>(*settings);
  } else {
    _audioPlayerSettings = std::make_unique<FallbackAudioPlayerSettings>();
  }
  if (_musicPlayer) _musicPlayer->Initialize(_audioPlayerSettings.get());
  if (_soundEffectPlayer) _soundEffectPlayer->Initialize(_audioPlayerSettings.get());
  // Called once by hand, because subscribing reports just later changes and the fallback provider
  // never raises the event.
  OnSettingsChangedEvent();
  _audioPlayerSettings->SettingsChangedEvent.Subscribe({this, &AudioManager::OnSettingsChangedEvent});
}

void AudioManager::Deinitialize() {
  // No provider means there is nothing to undo, as on the first InitializeWith.
  if (!_audioPlayerSettings) return;
  _audioPlayerSettings->SettingsChangedEvent.Unsubscribe({this, &AudioManager::OnSettingsChangedEvent});
  // The players must not keep a provider that is about to go.
  if (_musicPlayer) _musicPlayer->Deinitialize();
  if (_soundEffectPlayer) _soundEffectPlayer->Deinitialize();
  _audioPlayerSettings->Release();
  _audioPlayerSettings.reset();
}

// Precondition: a provider is installed. Unmute and the static range getters test for it before
// they call.
float AudioManager::MusicLevel() const {
  return AudioUtilities::GetLevel(_audioPlayerSettings->MusicVolumeRange());
}
float AudioManager::SfxLevel() const { return AudioUtilities::GetLevel(_audioPlayerSettings->SfxVolumeRange()); }

void AudioManager::SetMusicVolume(float level) {
  if (!_audioMixer) return;
  // With music switched off, or without a provider, the given level is ignored: a level of -6
  // reaches the mixer as -80.
  const bool enabled = _audioPlayerSettings && _audioPlayerSettings->MusicEnabled();
  _audioMixer->SetFloat(MusicVolumeSliderParam, enabled ? level : MinVolumeSliderValue);
}

void AudioManager::SetSFXVolume(float level) {
  if (!_audioMixer) return;
  const bool enabled = _audioPlayerSettings && _audioPlayerSettings->SfxEnabled();
  _audioMixer->SetFloat(SfxVolumeSliderParam, enabled ? level : MinVolumeSliderValue);
}

// The event does not say what changed, so both groups are rewritten each time.
void AudioManager::OnSettingsChangedEvent() {
  SetSFXVolume(SfxLevel());
  SetMusicVolume(MusicLevel());
}

void AudioManager::PlayClip(Clip clip, bool playOneAtATime, float volumeScale, float delay) {
  AudioManager* self = Instance();
  if (self == nullptr || !self->_soundEffectPlayer) return;
  self->_soundEffectPlayer->PlayClip(AudioAssetCollection::GetAsset(clip), playOneAtATime, volumeScale, delay);
}

void AudioManager::PlayClipWithLowerMusicVolume(Clip clip, bool playOneAtATime, float volumeScale,
                                                float musicVolumeScale) {
  AudioManager* self = Instance();
  if (self == nullptr) return;
  std::shared_ptr<host::SoundClip> sound = AudioAssetCollection::GetAsset(clip);
  // The clip's length decides how long the music stays low, so without a clip neither player is
  // touched.
  if (!sound) return;
  // Delay 0 keeps the clip in step with the music, which is lowered in the next statement.
  if (self->_soundEffectPlayer) self->_soundEffectPlayer->PlayClip(sound, playOneAtATime, volumeScale, 0);
  if (self->_musicPlayer) self->_musicPlayer->SetVolume(musicVolumeScale, sound->length);
}

void AudioManager::LowerMusicVolumeScale(float duration, float musicVolumeScale) {
  AudioManager* self = Instance();
  if (self != nullptr && self->_musicPlayer) self->_musicPlayer->SetVolume(musicVolumeScale, duration);
}

void AudioManager::PlayMusic(MusicScene scene) {
  AudioManager* self = Instance();
  if (self == nullptr) return;
  if (self->_musicPlayer) self->_musicPlayer->PlayMusic(scene);
  // Independent of the music player: the ambience starts even when none is assigned.
  if (scene == MusicScene::Game && self->_soundEffectPlayer) self->_soundEffectPlayer->PlayAmbience();
}

void AudioManager::Mute(AudioTypeFlags flags) {
  AudioManager* self = Instance();
  if (self == nullptr || !self->_audioMixer) return;
  // Writes the mixer directly and leaves the provider's values as they are, so that Unmute can
  // work the levels out again.
  if (foundation::EnumExtensions::Contains(flags, AudioTypeFlags::Music))
    self->_audioMixer->SetFloat(MusicVolumeSliderParam, MinVolumeSliderValue);
  if (foundation::EnumExtensions::Contains(flags, AudioTypeFlags::SoundEffect))
    self->_audioMixer->SetFloat(SfxVolumeSliderParam, MinVolumeSliderValue);
}

void AudioManager::Unmute() {
  AudioManager* self = Instance();
  if (self == nullptr || !self->_audioPlayerSettings) return;
  // Going through the setters keeps a group that the user switched off at the minimum after the
  // mute ends.
  self->SetMusicVolume(self->MusicLevel());
  self->SetSFXVolume(self->SfxLevel());
}

float AudioManager::GetMusicVolumeRange() {
  AudioManager* self = Instance();
  return self != nullptr && self->_audioPlayerSettings ? self->MusicLevel() : 0.0f;
}

float AudioManager::GetSFXVolumeRange() {
  AudioManager* self = Instance();
  return self != nullptr && self->_audioPlayerSettings ? self->SfxLevel() : 0.0f;
}

}  // namespace fernwake::ui

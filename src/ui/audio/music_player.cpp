/*
 * Chooses the music source for a scene and passes it fades and dips, gated by the user's music
 * switch. PlayMusic records the active source even while music is off, so that a later settings
 * event knows which one to fade in. Initialize has to come first, because without settings
 * MusicEnabled is false and PlayMusic starts nothing.
 */
#include "ui/audio/music_player.h"

#include <string>

#include "foundation/text/enum_extensions.h"
#include "host/core/log.h"

namespace fernwake::ui {

void MusicPlayer::Initialize(AudioPlayerSettings* settings) {
  AudioPlayerSettings::Follow(_audioPlayerSettings, settings, {this, &MusicPlayer::OnSettingsChangedEvent});
}

void MusicPlayer::Deinitialize() {
  AudioPlayerSettings::Follow(_audioPlayerSettings, nullptr, {this, &MusicPlayer::OnSettingsChangedEvent});
}

void MusicPlayer::PlayMusic(MusicScene scene) {
  host::Ref<MusicAudioSource> source;
  switch (scene) {
    case MusicScene::Game: source = _gameMusicAudioSource; break;
    case MusicScene::Welcome: source = _welcomeMusicAudioSource; break;
    default:
      host::EngineLog::Error("Cannot determine music clip for MusicScene: " + foundation::EnumExtensions::EnumName(scene));
      source = _gameMusicAudioSource;
      break;
  }
  // Asking for the source that is already active leaves its song running. A scene without a source
  // does not match, so the old music fades out and nothing replaces it.
  if (_activeMusicAudioSource && _activeMusicAudioSource->Equals(source.get())) return;
  if (_activeMusicAudioSource) _activeMusicAudioSource->FadeOut(MusicAudioSource::FadeTime, true);
  _activeMusicAudioSource = source;
  if (_activeMusicAudioSource && MusicEnabled()) _activeMusicAudioSource->FadeIn(1.0f, MusicAudioSource::FadeTime);
}

void MusicPlayer::SetVolume(float volume, float duration) {
  if (_activeMusicAudioSource) _activeMusicAudioSource->SetVolume(volume, duration);
}

void MusicPlayer::OnSettingsChangedEvent() {
  if (!_activeMusicAudioSource) return;
  if (MusicEnabled()) {
    _activeMusicAudioSource->FadeIn(1.0f, MusicAudioSource::FadeTime);
  } else {
    _activeMusicAudioSource->FadeOut(MusicAudioSource::FadeTime, true);
  }
}

}  // namespace fernwake::ui

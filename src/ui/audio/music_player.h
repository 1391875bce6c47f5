#pragma once
// Keeps one music source per scene kind and cross-fades between them when the scene changes; the
// user's music switch fades the active one in or out.

#include "host/core/component.h"
#include "host/core/object.h"
#include "ui/audio/audio_player_settings.h"
#include "ui/audio/audio_types.h"
#include "ui/audio/music_audio_source.h"

namespace fernwake::ui {

class MusicPlayer : public host::Behaviour {
 public:
  // Authored; the game one may be a multi-track source.
  host::Ref<MusicAudioSource> _gameMusicAudioSource;
  host::Ref<MusicAudioSource> _welcomeMusicAudioSource;

  // Leaves the previous provider and follows this one (not owned).
  void Initialize(AudioPlayerSettings* settings);
  void Deinitialize();

  void PlayMusic(MusicScene scene);
  // Dips the active source, if any.
  void SetVolume(float volume, float duration);

  MusicAudioSource* activeMusicAudioSource() const { return _activeMusicAudioSource.get(); }

 protected:
  void OnDestroy() override { Deinitialize(); }

 private:
  void OnSettingsChangedEvent();
  bool MusicEnabled() const { return _audioPlayerSettings != nullptr && _audioPlayerSettings->MusicEnabled(); }

  AudioPlayerSettings* _audioPlayerSettings = nullptr;
  host::Ref<MusicAudioSource> _activeMusicAudioSource;
};

}  // namespace fernwake::ui

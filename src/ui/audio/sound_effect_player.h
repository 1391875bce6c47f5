#pragma once
// Plays one-shot effect clips and the ambience loop at the levels the audio settings allow.

#include <map>
#include <memory>
#include <string>

#include "host/audio/sound.h"
#include "host/core/component.h"
#include "host/core/object.h"
#include "host/routines/routine.h"
#include "ui/audio/audio_player_settings.h"

namespace fernwake::ui {

class SoundEffectPlayer : public host::Behaviour {
 public:
  // Authored.
  host::Ref<host::SoundSource> _sfxAudioSource;
  host::Ref<host::SoundSource> _ambientAudioSource;

  // Leaves the previous provider and follows this one (not owned; it must outlive the player or the
  // next Initialize).
  void Initialize(AudioPlayerSettings* settings);
  void Deinitialize();

  // The effects switch is read now, not after the delay (scaled game seconds). With play-one-at-a-
  // time the clip is dropped while its previous start is less than its length ago (real time).
  void PlayClip(std::shared_ptr<host::SoundClip> clip, bool playOneAtATime, float volumeScale, float delay);

  void PlayAmbience();
  void StopAmbience();

 protected:
  void OnDestroy() override;

 private:
  host::Routine PlayClipRoutine(std::shared_ptr<host::SoundClip> clip, bool playOneAtATime, float volumeScale,
                                float delay);
  bool MayPlay(const host::SoundClip& clip, bool playOneAtATime) const;
  void OnSettingsChangedEvent();

  AudioPlayerSettings* _audioPlayerSettings = nullptr;
  std::map<std::string, double, std::less<>> _clipLastPlayTime;  // real seconds since start-up
};

}  // namespace fernwake::ui

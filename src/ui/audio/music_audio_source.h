#pragma once
// A music source fades its song in and out through a small state machine and can dip its volume for
// a while and bring it back. The multi-track source plays several songs in turn, with a fade-out at
// the end of each and a silent gap before the next.

#include <cstdint>
#include <functional>
#include <vector>

#include "host/audio/sound.h"
#include "host/core/component.h"
#include "host/core/object.h"
#include "host/routines/routine.h"

namespace fernwake::ui {

class MusicAudioSource : public host::Behaviour {
 public:
  enum class State : int32_t { Stopped = 0, FadeIn = 1, Playing = 2, FadeOut = 3, Waiting = 4 };

  static constexpr float FadeTime = 3.0f;

  // Authored: the engine source with its song.
  host::Ref<host::SoundSource> _audioSource;

  // Nothing while fading in or playing.
  virtual void FadeIn(float to, float duration);
  // Nothing while stopped or fading out. The single source ignores the stop-wait flag.
  virtual void FadeOut(float duration, bool stopWait);
  // Dips to `volume` over 0.1 s, holds for `duration` real seconds, then returns to 1.0 over 3 s;
  // with a duration of 0 or less it stays at `volume`.
  virtual void SetVolume(float volume, float duration);

  // True only for the same, existing object.
  bool Equals(const MusicAudioSource* other) const { return other != nullptr && other == this; }

  State currentState() const { return _currentState; }
  float volume() const { return _volume; }

 protected:
  virtual host::Routine FadeInRoutine(float to, float duration);
  virtual host::Routine FadeOutRoutine(float duration);
  virtual host::Routine FadeVolumeRoutine(float from, float to, float duration);
  // Stores the value and hands the current engine source its audible volume.
  virtual void SetAudioSourceVolume(float volume);
  // The source the fades act on.
  virtual host::SoundSource* CurrentAudioSource() const { return _audioSource.get(); }
  // What the engine source is given for a volume value: its cube, the volume as heard.
  virtual float AudibleVolume(float volume) const;

  host::Routine SetVolumeRoutine(float from, float to, float duration, std::function<void()> callback);
  void StopFadeRoutine();
  void StartFadeRoutine(host::Routine routine);
  // The dip of SetVolume for every state but Waiting; false when the state is Waiting.
  bool SetVolumeOutsideWaiting(float volume, float duration);

  State _currentState = State::Stopped;
  host::Routine _fadeRoutine;
  float _volume = 0;

 private:
  host::Routine FadeOutSourceRoutine(host::Ref<host::SoundSource> source, float duration);
  host::Routine FadeSourceRoutine(host::Ref<host::SoundSource> source, float from, float to, float duration);
  void SetSourceVolume(host::SoundSource* source, float volume);
};

class MultiTrackMusicAudioSource final : public MusicAudioSource {
 public:
  static constexpr float DelayBetweenSongs = 15.0f;

  // Authored: one engine source per song, played in this order.
  std::vector<host::Ref<host::SoundSource>> _audioSources;

  // Without songs: an error is logged and nothing plays.
  void FadeIn(float to, float duration) override;
  void FadeOut(float duration, bool stopWait) override;
  void SetVolume(float volume, float duration) override;

  int currentSource() const { return _currentSource; }
  // Any value not below the number of songs stores 0.
  void SetCurrentSource(int index);

 protected:
  // The song's source gets the value itself, without the cube.
  float AudibleVolume(float volume) const override { return volume; }
  host::SoundSource* CurrentAudioSource() const override;
  void OnAppPause(bool paused) override;

 private:
  host::Routine WaitRoutine(float wait, float volume);
  void StopWaitRoutine();
  void NextSong() { SetCurrentSource(_currentSource + 1); }

  int _currentSource = 0;
  host::Routine _waitRoutine;
  bool _hasPlayedGameMusic = false;
};

}  // namespace fernwake::ui

/*
 * Moves the volume of songs with routines that advance frame by frame, while `_currentState`
 * decides which requests take effect. FadeIn, FadeOut and SetVolume replace the routine held in
 * `_fadeRoutine`, and the per-frame work ends up in FadeSourceRoutine, which writes through
 * SetSourceVolume. The multi-track class adds a second routine that waits for the end of a song,
 * moves the index on and fades in the next one. An earlier fade has to be stopped before a new one
 * starts, or both would write the volume in turn.
 */
#include "ui/audio/music_audio_source.h"

#include <algorithm>

#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/loop/host.h"
#include "ui/audio/audio_utilities.h"

namespace fernwake::ui {

// --- MusicAudioSource ---------------------------------------------------------------------------

void MusicAudioSource::StopFadeRoutine() {
  if (!_fadeRoutine.Finished()) StopRoutine(_fadeRoutine);
  _fadeRoutine = host::Routine();
}

// The handle is stored before the move because StopFadeRoutine later needs it to stop this same
// routine.
void MusicAudioSource::StartFadeRoutine(host::Routine routine) {
  _fadeRoutine = routine;
  StartRoutine(std::move(routine));
}

void MusicAudioSource::FadeIn(float to, float duration) {
  if (_currentState == State::FadeIn || _currentState == State::Playing) return;
  StopFadeRoutine();
  StartFadeRoutine(FadeInRoutine(to, duration));
}

void MusicAudioSource::FadeOut(float duration, bool /*stopWait*/) {
  if (_currentState == State::Stopped || _currentState == State::FadeOut) return;
  StopFadeRoutine();
  StartFadeRoutine(FadeOutRoutine(duration));
}

host::Routine MusicAudioSource::FadeInRoutine(float to, float duration) {
  _currentState = State::FadeIn;
  if (host::SoundSource* source = CurrentAudioSource(); source != nullptr && !source->isPlaying()) source->Play();
  co_yield FadeVolumeRoutine(0, to, duration);
  _currentState = State::Playing;
}

// A plain function rather than a coroutine, so CurrentAudioSource is read during the call itself
// and not when the routine's body first runs.
host::Routine MusicAudioSource::FadeOutRoutine(float duration) {
  return FadeOutSourceRoutine(host::Ref<host::SoundSource>(CurrentAudioSource()), duration);
}

// The source is taken when the fade-out starts: the multi-track source moves on to its next song
// while the old one is still fading.
host::Routine MusicAudioSource::FadeOutSourceRoutine(host::Ref<host::SoundSource> source, float duration) {
  _currentState = State::FadeOut;
  // Starts from the last stored volume: a fade-in cut short at 0.4 goes down from 0.4, with no
  // jump.
  co_yield FadeVolumeRoutine(_volume, 0, duration);
  if (source && source->isPlaying()) source->Stop();
  _currentState = State::Stopped;
}

host::Routine MusicAudioSource::FadeVolumeRoutine(float from, float to, float duration) {
  return FadeSourceRoutine(host::Ref<host::SoundSource>(CurrentAudioSource()), from, to, duration);
}

// Like the fade-out, a fade keeps to the source it started on.
host::Routine MusicAudioSource::FadeSourceRoutine(host::Ref<host::SoundSource> source, float from, float to,
                                                  float duration) {
  float t = 0;
  // A duration of 0 or less skips the loop and goes straight to `to`. For 0 to 1 over 3 s, t = 1.5
  // stores 0.5, which the single source plays at 0.125.
  while (t < duration) {
    SetSourceVolume(source.get(), from + std::clamp(t / duration, 0.0f, 1.0f) * (to - from));
    co_yield host::NextFrame{};
    t += host::Host::Get().clocks().deltaTime;
  }
  // The loop ends at or past the duration without writing the end value, so the exact target is
  // set here.
  SetSourceVolume(source.get(), to);
}

float MusicAudioSource::AudibleVolume(float volume) const { return AudioUtilities::GetPerceivedVolume(volume); }

void MusicAudioSource::SetSourceVolume(host::SoundSource* source, float volume) {
  // Keeps the value before AudibleVolume, even without a source. A fade-out starts from it, so
  // storing the cubed value would cube it twice.
  _volume = volume;
  if (source != nullptr) source->SetVolume(AudibleVolume(volume));
}

void MusicAudioSource::SetAudioSourceVolume(float volume) { SetSourceVolume(CurrentAudioSource(), volume); }

bool MusicAudioSource::SetVolumeOutsideWaiting(float volume, float duration) {
  switch (_currentState) {
    case State::Stopped:
    case State::FadeOut:
      // A fade-out cut short here leaves its source playing, silent.
      _currentState = State::Stopped;
      SetAudioSourceVolume(0);
      return true;
    case State::FadeIn:
    case State::Playing:
      // The callers have already stopped the fade-in that would have set Playing, so it is set
      // here. The dip starts from 1.0 whatever level was reached.
      _currentState = State::Playing;
      StartFadeRoutine(SetVolumeRoutine(1.0f, volume, duration, nullptr));
      return true;
    case State::Waiting:
      return false;
  }
  return false;
}

void MusicAudioSource::SetVolume(float volume, float duration) {
  StopFadeRoutine();
  SetVolumeOutsideWaiting(volume, duration);
}

host::Routine MusicAudioSource::SetVolumeRoutine(float from, float to, float duration,
                                                 std::function<void()> callback) {
  co_yield FadeVolumeRoutine(from, to, 0.1f);
  // A permanent change ends here and never reaches the callback. With a duration of 2 the callback
  // comes after about 5.1 s: 0.1 down, 2 held, 3 back up.
  if (duration <= 0) co_return;
  co_yield host::RealSeconds{duration};
  co_yield FadeVolumeRoutine(to, from, FadeTime);
  if (callback) callback();
}

// --- MultiTrackMusicAudioSource -----------------------------------------------------------------

void MultiTrackMusicAudioSource::SetCurrentSource(int index) {
  // Wraps the playlist: with three songs, NextSong at index 2 asks for 3 and gets 0. An empty list
  // also stores 0, which CurrentAudioSource turns into null.
  _currentSource = index >= 0 && index < static_cast<int>(_audioSources.size()) ? index : 0;
}

host::SoundSource* MultiTrackMusicAudioSource::CurrentAudioSource() const {
  if (_currentSource < 0 || _currentSource >= static_cast<int>(_audioSources.size())) return nullptr;
  return _audioSources[static_cast<size_t>(_currentSource)].get();
}

void MultiTrackMusicAudioSource::StopWaitRoutine() {
  if (!_waitRoutine.Finished()) StopRoutine(_waitRoutine);
  _waitRoutine = host::Routine();
}

void MultiTrackMusicAudioSource::FadeIn(float to, float duration) {
  if (_audioSources.empty()) {
    // Authored without songs: nothing to index, so stay silent.
    host::EngineLog::Error("[MultiTrackMusicAudioSource] " + gameObject().name + " has no songs to play");
    return;
  }
  MusicAudioSource::FadeIn(to, duration);
  host::SoundSource* source = CurrentAudioSource();
  const float length = source != nullptr && source->clip ? source->clip->length : 0.0f;
  StopWaitRoutine();
  // The wait ends one fade before the song does: a 180 s song waits 177 s, and the 3 s fade-out
  // covers the rest.
  _waitRoutine = WaitRoutine(length - FadeTime, to);
  StartRoutine(_waitRoutine);
  _hasPlayedGameMusic = true;
}

void MultiTrackMusicAudioSource::FadeOut(float duration, bool stopWait) {
  MusicAudioSource::FadeOut(duration, stopWait);
  if (stopWait) StopWaitRoutine();
}

void MultiTrackMusicAudioSource::SetVolume(float volume, float duration) {
  StopFadeRoutine();
  if (SetVolumeOutsideWaiting(volume, duration)) return;
  // In the gap between songs the next song starts when the dip ends instead of after the gap.
  StopWaitRoutine();
  StartFadeRoutine(SetVolumeRoutine(1.0f, volume, duration, [this] { FadeIn(1.0f, FadeTime); }));
}

host::Routine MultiTrackMusicAudioSource::WaitRoutine(float wait, float volume) {
  co_yield host::RealSeconds{wait};
  // The fade-out has to come before NextSong, since it takes the current source. Passing false,
  // and calling the base method, keeps this routine alive to start the next song.
  MusicAudioSource::FadeOut(FadeTime, false);
  _currentState = State::Waiting;
  NextSong();
  // Counted from the start of the fade-out, so about 12 of the 15 s are silent.
  co_yield host::RealSeconds{DelayBetweenSongs};
  // Must stay the last step: FadeIn stops the wait routine, which is this one, and starts a new
  // one for the next song.
  FadeIn(volume, FadeTime);
}

void MultiTrackMusicAudioSource::OnAppPause(bool paused) {
  if (!_hasPlayedGameMusic) return;
  if (paused) {
    if (host::SoundSource* source = CurrentAudioSource()) source->Stop();
    // Lets the FadeIn on return get past its check for a source that is already playing.
    _currentState = State::Stopped;
  } else {
    NextSong();
    FadeIn(1.0f, FadeTime);
  }
}

}  // namespace fernwake::ui

/*
 * Plays effect clips through one shared source and keeps an ambience source in step with the
 * effects switch. PlayClip checks the switch and hands over to a routine, which waits out the
 * delay, asks MayPlay and records the start time by clip name. Without settings neither clips nor
 * ambience start.
 */
#include "ui/audio/sound_effect_player.h"

#include "host/loop/host.h"

namespace fernwake::ui {

namespace {
double RealTimeSinceStartup() { return host::Host::Get().clocks().realtimeSinceStartup; }
}  // namespace

void SoundEffectPlayer::Initialize(AudioPlayerSettings* settings) {
  AudioPlayerSettings::Follow(_audioPlayerSettings, settings, {this, &SoundEffectPlayer::OnSettingsChangedEvent});
}

void SoundEffectPlayer::Deinitialize() {
  AudioPlayerSettings::Follow(_audioPlayerSettings, nullptr, {this, &SoundEffectPlayer::OnSettingsChangedEvent});
}

void SoundEffectPlayer::OnDestroy() { Deinitialize(); }

void SoundEffectPlayer::PlayClip(std::shared_ptr<host::SoundClip> clip, bool playOneAtATime, float volumeScale,
                                 float delay) {
  if (_audioPlayerSettings == nullptr || !_audioPlayerSettings->SfxEnabled()) return;
  StartRoutine(PlayClipRoutine(std::move(clip), playOneAtATime, volumeScale, delay));
}

host::Routine SoundEffectPlayer::PlayClipRoutine(std::shared_ptr<host::SoundClip> clip, bool playOneAtATime,
                                                 float volumeScale, float delay) {
  if (delay > 0) co_yield host::Seconds{delay};
  // Checked after the delay, so clips started during the wait count too.
  if (!clip || !MayPlay(*clip, playOneAtATime)) co_return;
  if (_sfxAudioSource) _sfxAudioSource->PlayOneShot(clip, volumeScale);
  // Recorded for every play, so a one-at-a-time request also respects a start that was made
  // without that flag.
  _clipLastPlayTime.insert_or_assign(clip->name, RealTimeSinceStartup());
}

bool SoundEffectPlayer::MayPlay(const host::SoundClip& clip, bool playOneAtATime) const {
  if (!playOneAtATime) return true;
  auto it = _clipLastPlayTime.find(clip.name);
  // A 0.5 s clip started at 10.0 is refused at 10.3 and allowed at 10.6. Clips that share a name
  // share one entry.
  return it == _clipLastPlayTime.end() || clip.length < RealTimeSinceStartup() - it->second;
}

void SoundEffectPlayer::PlayAmbience() {
  if (_audioPlayerSettings == nullptr || !_audioPlayerSettings->SfxEnabled()) return;
  // The playing check keeps repeated settings events from starting the loop over.
  if (_ambientAudioSource && !_ambientAudioSource->isPlaying()) _ambientAudioSource->Play();
}

void SoundEffectPlayer::StopAmbience() {
  if (_ambientAudioSource) _ambientAudioSource->Stop();
}

void SoundEffectPlayer::OnSettingsChangedEvent() {
  if (_audioPlayerSettings->SfxEnabled()) {
    PlayAmbience();
  } else {
    StopAmbience();
  }
}

}  // namespace fernwake::ui

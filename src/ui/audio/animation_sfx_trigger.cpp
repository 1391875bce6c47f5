/*
 * Registers three handlers under the names animations call and turns each event's int argument
 * into a clip or an on/off state. While the trigger is off, both kinds of sound request are
 * dropped, not queued.
 */
#include "ui/audio/animation_sfx_trigger.h"

#include "ui/audio/audio_manager.h"

namespace fernwake::ui {

AnimationSfxTrigger::AnimationSfxTrigger() {
  RegisterAnimationEvent("TriggerSfx", [this](const host::AnimationEvent& e) {
    TriggerSfx(static_cast<Clip>(e.intParameter));
  });
  RegisterAnimationEvent("TriggerSfxWithoutMusic", [this](const host::AnimationEvent& e) {
    TriggerSfxWithoutMusic(static_cast<Clip>(e.intParameter));
  });
  RegisterAnimationEvent("SetActive", [this](const host::AnimationEvent& e) { SetActive(e.intParameter != 0); });
}

void AnimationSfxTrigger::TriggerSfx(Clip clip) {
  if (_active) AudioManager::PlayClip(clip, false, _volumeScale, _delay);
}

void AnimationSfxTrigger::TriggerSfxWithoutMusic(Clip clip) {
  // _delay plays no part here: the clip starts together with the lowering of the music.
  if (_active) AudioManager::PlayClipWithLowerMusicVolume(clip, false, _volumeScale, _musicVolumeScale);
}

}  // namespace fernwake::ui

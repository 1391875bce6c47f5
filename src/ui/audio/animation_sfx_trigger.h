#pragma once
// What animations call by name to sound a clip at a point of their timeline. The events pass the
// clip's number (or, for SetActive, 0 or 1) as their int argument.

#include "host/anim/animator.h"
#include "host/core/component.h"
#include "ui/audio/audio_types.h"

namespace fernwake::ui {

class AnimationSfxTrigger : public host::Behaviour, public host::AnimationEventReceiver {
 public:
  AnimationSfxTrigger();

  // Authored.
  float _delay = 0;
  float _volumeScale = 1.0f;
  float _musicVolumeScale = 0.2f;

  void TriggerSfx(Clip clip);
  // Lowers the music while the clip plays.
  void TriggerSfxWithoutMusic(Clip clip);
  void SetActive(bool active) { _active = active; }

 private:
  bool _active = true;
};

}  // namespace fernwake::ui

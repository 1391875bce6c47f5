#pragma once
// The one static entry to sound: effect clips by name, the music of a scene, the music lowered
// while a jingle or an animation plays, both groups muted while an ad runs, and the two mixer
// groups kept at the levels the user chose.

#include <memory>
#include <string_view>

#include "app/settings/settings.h"
#include "foundation/scene/scene_singletons.h"
#include "host/audio/sound.h"
#include "host/core/object.h"
#include "ui/audio/audio_player_settings.h"
#include "ui/audio/audio_types.h"
#include "ui/audio/music_player.h"
#include "ui/audio/sound_effect_player.h"

namespace fernwake::ui {

class AudioManager final : public foundation::StaticComponent<AudioManager> {
 public:
  static constexpr float LowVolumeMusicScale = 0.2f;
  static constexpr float MinVolumeSliderValue = -80.0f;  // decibels
  static constexpr std::string_view MusicVolumeSliderParam = "MusicVolume";
  static constexpr std::string_view SfxVolumeSliderParam = "SFXVolume";

  // Authored.
  host::Ref<SoundEffectPlayer> _soundEffectPlayer;
  host::Ref<MusicPlayer> _musicPlayer;
  std::shared_ptr<host::SoundMixer> _audioMixer;

  // Every operation below acts on the existing manager and does nothing while there is none.

  // Follows the settings when given (they must outlive the next Initialize or the manager), else the
  // preference store.
  static void Initialize(app::Settings* settings);
  static void PlayClip(Clip clip, bool playOneAtATime, float volumeScale, float delay);
  // Plays at once and lowers the music to the scale for the clip's length.
  static void PlayClipWithLowerMusicVolume(Clip clip, bool playOneAtATime, float volumeScale, float musicVolumeScale);
  static void LowerMusicVolumeScale(float duration, float musicVolumeScale);
  // The game scene's music also starts the ambience.
  static void PlayMusic(MusicScene scene);
  // Not counted: one Unmute ends any number of Mute calls.
  static void Mute(AudioTypeFlags flags);
  static void Unmute();
  // 20 × ln of the group's range: the level it has when enabled.
  static float GetMusicVolumeRange();
  static float GetSFXVolumeRange();

  const AudioPlayerSettings* audioPlayerSettings() const { return _audioPlayerSettings.get(); }

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void InitializeWith(app::Settings* settings);
  void Deinitialize();
  void OnSettingsChangedEvent();
  void SetMusicVolume(float level);
  void SetSFXVolume(float level);
  float MusicLevel() const;
  float SfxLevel() const;

  std::unique_ptr<AudioPlayerSettings> _audioPlayerSettings;
};

}  // namespace fernwake::ui

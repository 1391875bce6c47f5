#pragma once
// Where the audio levels come from: the user's settings once the game model exists, or the values
// mirrored into the preference store before that.

#include "app/settings/settings.h"
#include "host/core/event.h"

namespace fernwake::ui {

class AudioPlayerSettings {
 public:
  virtual ~AudioPlayerSettings() = default;

  virtual bool MusicEnabled() const = 0;
  virtual float MusicVolumeRange() const = 0;  // 0 to 1
  virtual bool SfxEnabled() const = 0;
  virtual float SfxVolumeRange() const = 0;  // 0 to 1
  // Lets go of whatever the provider listens to.
  virtual void Release() {}

  host::Event<> SettingsChangedEvent;
  void FireSettingsChangedEvent() { SettingsChangedEvent.Raise(); }

  // Moves a listener from the provider it follows (if any) to `next` (none: to no provider).
  static void Follow(AudioPlayerSettings*& followed, AudioPlayerSettings* next, const host::Event<>::Handler& handler) {
    if (followed != nullptr) followed->SettingsChangedEvent.Unsubscribe(handler);
    followed = next;
    if (followed != nullptr) followed->SettingsChangedEvent.Subscribe(handler);
  }
};

// Follows a Settings: a music or sound change raises SettingsChangedEvent, other changes do not.
class SettingsAudioPlayerSettings final : public AudioPlayerSettings {
 public:
  // The settings must outlive this provider or its Release.
  explicit SettingsAudioPlayerSettings(app::Settings& settings);
  ~SettingsAudioPlayerSettings() override;

  bool MusicEnabled() const override { return _settings->MusicEnabled(); }
  float MusicVolumeRange() const override { return _settings->MusicVolumeRange(); }
  bool SfxEnabled() const override { return _settings->SoundEffectsEnabled(); }
  float SfxVolumeRange() const override { return _settings->SoundEffectsVolumeRange(); }
  void Release() override;

 private:
  void OnSettingChanged(app::SettingType type);

  app::Settings* _settings;
  bool _subscribed = false;
};

// Reads the preference store at every query; never raises SettingsChangedEvent.
class FallbackAudioPlayerSettings final : public AudioPlayerSettings {
 public:
  bool MusicEnabled() const override;
  // A stored volume that is not a number or below 0 is logged and read as 0.
  float MusicVolumeRange() const override;
  bool SfxEnabled() const override;
  float SfxVolumeRange() const override;

  // What Settings mirrors into the store.
  static void MusicEnabledPref(bool enabled);
  static void MusicVolumeRangePref(float volume);
  static void SfxEnabledPref(bool enabled);
  static void SfxVolumeRangePref(float volume);
};

}  // namespace fernwake::ui

/*
 * Implements two sources of audio levels. One subscribes to a Settings and passes on just the
 * changes that concern sound; the other forwards each query to FallbackAudioPrefs and checks
 * stored volumes on the way out. Neither caches a value, so a listener that queries on
 * SettingsChangedEvent reads the source itself.
 */
#include "ui/audio/audio_player_settings.h"

#include <cmath>
#include <string>
#include <string_view>

#include "app/settings/audio_prefs.h"
#include "host/core/log.h"

namespace fernwake::ui {

using app::FallbackAudioPrefs;

SettingsAudioPlayerSettings::SettingsAudioPlayerSettings(app::Settings& settings) : _settings(&settings) {
  _settings->Subscribe({this, &SettingsAudioPlayerSettings::OnSettingChanged});
  _subscribed = true;
}

SettingsAudioPlayerSettings::~SettingsAudioPlayerSettings() { SettingsAudioPlayerSettings::Release(); }

void SettingsAudioPlayerSettings::Release() {
  // The flag lets the destructor follow an explicit Release: the second call returns before it
  // touches _settings, which may be gone by then.
  if (!_subscribed) return;
  _settings->Unsubscribe({this, &SettingsAudioPlayerSettings::OnSettingChanged});
  _subscribed = false;
}

void SettingsAudioPlayerSettings::OnSettingChanged(app::SettingType type) {
  if (type == app::SettingType::Music || type == app::SettingType::SoundEffects) FireSettingsChangedEvent();
}

namespace {

// A damaged preference must not reach the mixer as NaN or as the log of a negative number.
float CheckedVolume(std::string_view key, float stored) {
  // NaN compares false with everything, so the test for below 0 alone would let it through. A
  // stored -0.5 gives 0, while 0.7 is returned unchanged.
  if (std::isnan(stored) || stored < 0) {
    std::string text = "[Audio] The stored volume \"";
    text.append(key).append("\" is ").append(std::isnan(stored) ? "not a number" : "below 0").append("; 0 is used");
    // The stored value is not corrected, so each further read of it logs again.
    host::EngineLog::Error(text);
    return 0;
  }
  return stored;
}

}  // namespace

bool FallbackAudioPlayerSettings::MusicEnabled() const { return FallbackAudioPrefs::MusicEnabled(); }
float FallbackAudioPlayerSettings::MusicVolumeRange() const {
  // The key just labels the log text; the value checked is the second argument.
  return CheckedVolume(FallbackAudioPrefs::MusicVolumeKey, FallbackAudioPrefs::MusicVolumeRange());
}
bool FallbackAudioPlayerSettings::SfxEnabled() const { return FallbackAudioPrefs::SfxEnabled(); }
float FallbackAudioPlayerSettings::SfxVolumeRange() const {
  return CheckedVolume(FallbackAudioPrefs::SfxVolumeKey, FallbackAudioPrefs::SfxVolumeRange());
}

void FallbackAudioPlayerSettings::MusicEnabledPref(bool enabled) { FallbackAudioPrefs::MusicEnabledPref(enabled); }
// Stored as given; the check is made on reading.
void FallbackAudioPlayerSettings::MusicVolumeRangePref(float volume) {
  FallbackAudioPrefs::MusicVolumeRangePref(volume);
}
void FallbackAudioPlayerSettings::SfxEnabledPref(bool enabled) { FallbackAudioPrefs::SfxEnabledPref(enabled); }
void FallbackAudioPlayerSettings::SfxVolumeRangePref(float volume) { FallbackAudioPrefs::SfxVolumeRangePref(volume); }

}  // namespace fernwake::ui

#pragma once
// The audio choices mirrored into the key-value preference store, so that sound can be set up
// before any save is loaded. The settings write them whenever they load or change a value; the
// audio manager's fallback reads them while no settings exist.

#include <string_view>

namespace fernwake::app {

class FallbackAudioPrefs {
 public:
  static constexpr std::string_view MusicEnabledKey = "Music_Enabled";
  static constexpr std::string_view MusicVolumeKey = "Music_Volume";
  static constexpr std::string_view SfxEnabledKey = "SFX_Enabled";
  static constexpr std::string_view SfxVolumeKey = "SFX_Volume";
  static constexpr bool MusicEnabledDefault = true;
  static constexpr float MusicVolumeDefault = 1.0f;
  static constexpr bool SfxEnabledDefault = true;
  static constexpr float SfxVolumeDefault = 1.0f;

  // Read from the store on every call.
  static bool MusicEnabled();
  static float MusicVolumeRange();
  static bool SfxEnabled();
  static float SfxVolumeRange();

  static void MusicEnabledPref(bool enabled);
  static void MusicVolumeRangePref(float volume);
  static void SfxEnabledPref(bool enabled);
  static void SfxVolumeRangePref(float volume);
};

}  // namespace fernwake::app

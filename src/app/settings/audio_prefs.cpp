/*
 * Passes each audio choice straight to and from the preference store under its own key and keeps
 * no copy here. A getter hands the store the default to use along with the key, and volumes pass
 * through unclamped in both directions.
 */
#include "app/settings/audio_prefs.h"

#include "persistence/prefs/player_project_prefs.h"

namespace fernwake::app {

using persistence::PlayerProjectPrefs;

bool FallbackAudioPrefs::MusicEnabled() { return PlayerProjectPrefs::GetBool(MusicEnabledKey, MusicEnabledDefault); }
float FallbackAudioPrefs::MusicVolumeRange() {
  return PlayerProjectPrefs::GetFloat(MusicVolumeKey, MusicVolumeDefault);
}
bool FallbackAudioPrefs::SfxEnabled() { return PlayerProjectPrefs::GetBool(SfxEnabledKey, SfxEnabledDefault); }
float FallbackAudioPrefs::SfxVolumeRange() { return PlayerProjectPrefs::GetFloat(SfxVolumeKey, SfxVolumeDefault); }

// Settings passes these four setters as plain function pointers taking one value, so their
// signatures must keep matching the type of the setting they mirror.
void FallbackAudioPrefs::MusicEnabledPref(bool enabled) { PlayerProjectPrefs::SetBool(MusicEnabledKey, enabled); }
void FallbackAudioPrefs::MusicVolumeRangePref(float volume) { PlayerProjectPrefs::SetFloat(MusicVolumeKey, volume); }
void FallbackAudioPrefs::SfxEnabledPref(bool enabled) { PlayerProjectPrefs::SetBool(SfxEnabledKey, enabled); }
void FallbackAudioPrefs::SfxVolumeRangePref(float volume) { PlayerProjectPrefs::SetFloat(SfxVolumeKey, volume); }

}  // namespace fernwake::app

#pragma once
// What the sound tests stand on: the UI scene at frames of 0.05 s, an empty preference store, the
// host's audio recorder, and an audio settings provider whose values the test sets.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/audio/sound.h"
#include "host/storage/prefs.h"
#include "ui/audio/audio_player_settings.h"
#include "ui/ui_fixture.h"

namespace fernwake::ui::testing {

class ManualAudioSettings final : public AudioPlayerSettings {
 public:
  bool MusicEnabled() const override { return musicEnabled; }
  float MusicVolumeRange() const override { return musicVolume; }
  bool SfxEnabled() const override { return sfxEnabled; }
  float SfxVolumeRange() const override { return sfxVolume; }
  bool musicEnabled = true, sfxEnabled = true;
  float musicVolume = 1, sfxVolume = 1;
};

class AudioFixture {
 public:
  // A sound source on an object of its own, named as the recorder shows it.
  host::SoundSource& Source(const std::string& name, float clipLength = 0) {
    auto& source = ui.Element(name).Add<host::SoundSource>();
    if (clipLength > 0) source.clip = host::SoundClip::Create(name + "Clip", clipLength);
    return source;
  }
  // The engine volume the source was last given, if any.
  std::optional<float> LastVolume(const std::string& source) const {
    std::optional<float> last;
    for (const auto& e : recorder.Entries(host::SoundAction::Volume))
      if (e.source == source) last = e.value;
    return last;
  }
  std::vector<host::SoundEntry> Entries(const std::string& source, host::SoundAction action) const {
    std::vector<host::SoundEntry> out;
    for (const auto& e : recorder.Entries(action))
      if (e.source == source) out.push_back(e);
    return out;
  }
  double Now() const { return ui.fx.clocks().unscaledTime; }

  UiFixture ui{0.05f};
  host::MemoryPrefStore prefs;
  host::ScopedEnginePrefs prefsScope{prefs};
  host::AudioRecorder recorder;
};

}  // namespace fernwake::ui::testing

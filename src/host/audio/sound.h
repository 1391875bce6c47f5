#pragma once
// Sound as data: clips with a name and a length but no samples, a mixer with exposed decibel
// levels, and sources that play clips on the unscaled frame clock. Nothing is heard; an
// AudioRecorder keeps a log of what would have been.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/component.h"

namespace host {

struct SoundClip {
  static std::shared_ptr<SoundClip> Create(std::string name, float length) {
    auto clip = std::make_shared<SoundClip>();
    clip->name = std::move(name);
    clip->length = length < 0 ? 0 : length;
    return clip;
  }
  std::string name;
  float length = 0;  // seconds
};

enum class SoundAction { Play, Stop, PlayOneShot, Volume, MixerLevel };
std::string_view ToString(SoundAction action);

// A mixer asset: only the levels its asset exposes can be set, each in decibels (0 dB at first).
class SoundMixer {
 public:
  SoundMixer(std::string name, std::vector<std::string> exposedParameters);

  const std::string& name() const { return name_; }
  // False (with an error logged) for a parameter the mixer does not expose or a level that is not a
  // number; negative infinity (silence) is a level like any other.
  bool SetFloat(std::string_view parameter, float decibels);
  std::optional<float> GetFloat(std::string_view parameter) const;

 private:
  std::string name_;
  std::map<std::string, float, std::less<>> levels_;
};

// Plays one clip at a time (Play) plus any number of one-shots, each for its clip's length on the
// unscaled frame clock, so a sound "plays on" neither in the background nor under a slowed game.
class SoundSource : public Behaviour {
 public:
  std::shared_ptr<SoundClip> clip;
  bool loop = false;
  // The mixer level this source is routed through; its value goes into each recorded entry.
  std::shared_ptr<SoundMixer> mixer;
  std::string mixerParameter;

  float volume() const { return volume_; }
  // Clamped to 0 .. 1.
  void SetVolume(float volume);

  // Starts the clip from its beginning (again, when it plays already). Without a clip nothing plays.
  void Play();
  // Ends the clip and every one-shot.
  void Stop();
  // Plays the clip once over whatever plays, at volume × scale.
  void PlayOneShot(std::shared_ptr<SoundClip> oneShot, float volumeScale = 1.0f);
  bool isPlaying() const;

 protected:
  void OnDisable() override;

 private:
  void Record(SoundAction action, const std::string& clipName, float value) const;

  float volume_ = 1.0f;
  std::optional<double> playEnd_;  // unscaled time the clip ends; +inf while looping
  std::vector<double> oneShotEnds_;
};

struct SoundEntry {
  int64_t frame = 0;
  double time = 0;        // unscaled frame time
  std::string source;     // the source's object name, or the mixer's name for a level change
  SoundAction action = SoundAction::Play;
  std::string clip;       // the clip played; the parameter for a level change
  float value = 0;        // volume (Play, Volume), volume scale (PlayOneShot), decibels (MixerLevel)
  std::optional<float> mixerLevel;  // the source's routed level at that moment
};

// Records every sound action while it lives (main thread only).
class AudioRecorder {
 public:
  AudioRecorder();
  ~AudioRecorder();
  AudioRecorder(const AudioRecorder&) = delete;
  AudioRecorder& operator=(const AudioRecorder&) = delete;

  const std::vector<SoundEntry>& Entries() const { return entries_; }
  std::vector<SoundEntry> Entries(SoundAction action) const;
  void Clear() { entries_.clear(); }

  // Used by sources and mixers.
  static void Record(SoundEntry entry);

 private:
  std::vector<SoundEntry> entries_;
};

}  // namespace host

/*
 * Models playback as end times on the unscaled frame clock: starting a sound stores when it will
 * end, and asking whether it plays compares that with the current time, so nothing has to be
 * updated per frame. Sources and mixers also turn their actions into entries stamped with the
 * frame and time, which are copied to every living recorder through one shared list.
 */
#include "host/audio/sound.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/loop/host.h"

namespace host {
namespace {

// Each recorder's constructor calls this, so the list is built before a static recorder is
// finished and outlives it.
std::vector<AudioRecorder*>& Recorders() {
  static std::vector<AudioRecorder*> recorders;
  return recorders;
}

SoundEntry Stamp(SoundEntry entry) {
  const auto& clocks = Host::Get().clocks();
  entry.frame = clocks.frameCount;
  entry.time = clocks.unscaledTime;
  return entry;
}

double Now() { return Host::Get().clocks().unscaledTime; }

}  // namespace

SoundMixer::SoundMixer(std::string name, std::vector<std::string> exposedParameters) : name_(std::move(name)) {
  // A name given twice keeps a single level.
  for (auto& p : exposedParameters) levels_.emplace(std::move(p), 0.0f);
}

bool SoundMixer::SetFloat(std::string_view parameter, float decibels) {
  auto it = levels_.find(parameter);
  if (it == levels_.end()) {
    EngineLog::Error("[SoundMixer] " + name_ + " exposes no parameter \"" + std::string(parameter) + "\"");
    return false;
  }
  if (std::isnan(decibels)) {
    EngineLog::Error("[SoundMixer] " + name_ + ": level of \"" + std::string(parameter) + "\" is not a number");
    return false;
  }
  // Reached only after both checks, so a refused level changes nothing and leaves no entry.
  it->second = decibels;
  AudioRecorder::Record(Stamp({.source = name_, .action = SoundAction::MixerLevel,
                               .clip = std::string(parameter), .value = decibels, .mixerLevel = std::nullopt}));
  return true;
}

std::optional<float> SoundMixer::GetFloat(std::string_view parameter) const {
  auto it = levels_.find(parameter);
  if (it == levels_.end()) return std::nullopt;
  return it->second;
}

// The mixer level stays empty both without a mixer and when the mixer does not expose the source's
// parameter.
void SoundSource::Record(SoundAction action, const std::string& clipName, float value) const {
  AudioRecorder::Record(Stamp({.source = gameObject().name, .action = action, .clip = clipName, .value = value,
                               .mixerLevel = mixer ? mixer->GetFloat(mixerParameter) : std::nullopt}));
}

void SoundSource::SetVolume(float volume) {
  // Clamping would let a NaN through, because every comparison with it is false, so it is turned
  // into 0 first.
  volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  Record(SoundAction::Volume, clip ? clip->name : std::string(), volume_);
}

void SoundSource::Play() {
  // Recorded before the enabled check, so an attempt on a disabled source is in the log although
  // nothing plays.
  Record(SoundAction::Play, clip ? clip->name : std::string(), volume_);
  if (!isActiveAndEnabled()) {
    EngineLog::Warning("[SoundSource] " + gameObject().name + " cannot play while disabled");
    return;
  }
  if (!clip) {
    // Playing without a clip also ends the clip started earlier; one-shots run on.
    playEnd_.reset();
    return;
  }
  // A 2.5 second clip started at 10 ends at 12.5. The loop flag is read only here, so changing it
  // takes effect at the next Play.
  playEnd_ = loop ? std::numeric_limits<double>::infinity() : Now() + clip->length;
}

void SoundSource::Stop() {
  Record(SoundAction::Stop, clip ? clip->name : std::string(), volume_);
  playEnd_.reset();
  oneShotEnds_.clear();
}

void SoundSource::PlayOneShot(std::shared_ptr<SoundClip> oneShot, float volumeScale) {
  if (!oneShot) {
    EngineLog::Warning("[SoundSource] " + gameObject().name + ": PlayOneShot without a clip");
    return;
  }
  // Unlike Play, a call without a clip leaves no entry. The scale is recorded as given, neither
  // clamped nor multiplied by the source's volume.
  Record(SoundAction::PlayOneShot, oneShot->name, volumeScale);
  if (!isActiveAndEnabled()) {
    EngineLog::Warning("[SoundSource] " + gameObject().name + " cannot play while disabled");
    return;
  }
  const double now = Now();
  // Dropping finished one-shots here keeps the list from growing with every call.
  std::erase_if(oneShotEnds_, [now](double end) { return end <= now; });
  oneShotEnds_.push_back(now + oneShot->length);
}

// A sound that ends at 12.5 no longer plays at exactly 12.5.
bool SoundSource::isPlaying() const {
  const double now = Now();
  if (playEnd_ && now < *playEnd_) return true;
  return std::any_of(oneShotEnds_.begin(), oneShotEnds_.end(), [now](double end) { return now < end; });
}

// Disabling ends everything without recording a Stop, and enabling again resumes nothing.
void SoundSource::OnDisable() {
  playEnd_.reset();
  oneShotEnds_.clear();
}

std::string_view ToString(SoundAction action) {
  switch (action) {
    case SoundAction::Play: return "Play";
    case SoundAction::Stop: return "Stop";
    case SoundAction::PlayOneShot: return "PlayOneShot";
    case SoundAction::Volume: return "Volume";
    case SoundAction::MixerLevel: return "MixerLevel";
  }
  return "?";
}

AudioRecorder::AudioRecorder() { Recorders().push_back(this); }
// A pointer left in the list would make the next Record write into a destroyed recorder.
AudioRecorder::~AudioRecorder() { std::erase(Recorders(), this); }

std::vector<SoundEntry> AudioRecorder::Entries(SoundAction action) const {
  std::vector<SoundEntry> out;
  for (const auto& e : entries_)
    if (e.action == action) out.push_back(e);
  return out;
}

void AudioRecorder::Record(SoundEntry entry) {
  auto& recorders = Recorders();
  if (recorders.empty()) return;
  for (auto* r : recorders) r->entries_.push_back(entry);
}

}  // namespace host

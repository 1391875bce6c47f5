/*
 * Judges the average frame rate over a rolling window of samples and switches listeners' features
 * off or on, one per judgement. Each sample enters a ring buffer, and judging starts once the
 * window has been exceeded. Listeners keep their own saved state and cooldown, while the monitor
 * counts a separate cooldown in samples.
 */
#include "app/performance/performance_monitor.h"

#include <algorithm>

#include "app/device/record_reads.h"

namespace fernwake::app {

PerformanceListener::PerformanceListener(persistence::StorageDictionary storage, const foundation::Timing& timing)
    : _storage(std::move(storage)),
      _timing(timing),
      _isFeatureActive(records::Read<bool>(_storage, IsFeatureActiveKey, true, "PerformanceListener")),
      _cooldownTime(records::Read<double>(_storage, CooldownKey, 0.0, "PerformanceListener")) {}

// The cooldown is an absolute game time: disabling for 30 seconds at 100 stores 130, and at
// exactly 130 it is over.
bool PerformanceListener::IsOnCooldown() const { return _timing.GameTime() < _cooldownTime; }

void PerformanceListener::DisableFeature(double cooldownSeconds) {
  _isFeatureActive = false;
  _cooldownTime = _timing.GameTime() + cooldownSeconds;
  // Raised after both fields are set, so handlers see the new state.
  FeatureToggledEvent.Raise(false);
}

void PerformanceListener::EnableFeature() {
  _isFeatureActive = true;
  _cooldownTime = 0;
  FeatureToggledEvent.Raise(true);
}

persistence::StorageDictionary PerformanceListener::Serialize() {
  _storage.Set(IsFeatureActiveKey, _isFeatureActive);
  _storage.Set(CooldownKey, _cooldownTime);
  return _storage;
}

void PerformanceMonitor::PushSample(FrameRateSample sample) {
  if (_count == _ring.size()) {
    // Full: unwrap, then grow; the ring stops growing once it holds the window and one more.
    std::rotate(_ring.begin(), _ring.begin() + static_cast<std::ptrdiff_t>(_first), _ring.end());
    _first = 0;
    // An empty ring grows to 8 here, so the modulo below never divides by zero.
    _ring.resize(std::max<size_t>(8, 2 * _ring.size()));
  }
  _ring[(_first + _count) % _ring.size()] = sample;
  ++_count;
}

void PerformanceMonitor::CreateFrameRateSample(int frameCount, float seconds) {
  PushSample(FrameRateSample{frameCount, seconds});
  _cooldown = std::max(_cooldown - 1, 0);
  const int window = _properties.RollingAverageFrameRateSeconds();
  // With a window of 3, the first three samples only fill it; the fourth pushes out the oldest,
  // and the last three are judged.
  if (static_cast<int64_t>(_count) <= window) return;
  // The oldest goes.
  _first = (_first + 1) % _ring.size();
  --_count;
  if (_cooldown > 0) return;

  double frames = 0;
  double time = 0;
  for (size_t i = 0; i < _count; ++i) {
    const FrameRateSample& s = _ring[(_first + i) % _ring.size()];
    frames += s.FrameCount;
    time += s.TimeFrame;
  }
  // A window without time has no rate to judge.
  if (!(time > 0)) return;
  // Total frames over total time, so 90 frames in 3 seconds give 30; long samples weigh more than
  // short ones.
  const double frameRate = frames / time;
  if (frameRate < _properties.MinimumAcceptableFrameRate()) {
    for (PerformanceListener* listener : _performanceListeners) {
      if (listener->IsFeatureActive()) {
        listener->DisableFeature(_properties.FeatureDisabledCooldownSeconds());
        break;
      }
    }
    // With a window of 10 this is 20: the next 19 samples are not judged, the twentieth is. By
    // then the window holds only samples taken after the switch.
    _cooldown = 2 * window;
    return;
  }
  for (PerformanceListener* listener : _performanceListeners) {
    // A feature returns only after its own cooldown, and the first such listener in the list goes
    // first.
    if (!listener->IsFeatureActive() && !listener->IsOnCooldown()) {
      listener->EnableFeature();
      break;
    }
  }
}

}  // namespace fernwake::app

#include "app/performance/performance_monitor.h"

#include <algorithm>

#include "app/device/record_reads.h"

namespace fernwake::app {

PerformanceListener::PerformanceListener(persistence::StorageDictionary storage, const foundation::Timing& timing)
    : _storage(std::move(storage)),
      _timing(timing),
      _isFeatureActive(records::Read<bool>(_storage, IsFeatureActiveKey, true, "PerformanceListener")),
      _cooldownTime(records::Read<double>(_storage, CooldownKey, 0.0, "PerformanceListener")) {}

bool PerformanceListener::IsOnCooldown() const { return _timing.GameTime() < _cooldownTime; }

void PerformanceListener::DisableFeature(double cooldownSeconds) {
  _isFeatureActive = false;
  _cooldownTime = _timing.GameTime() + cooldownSeconds;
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

void PerformanceMonitor::CreateFrameRateSample(int frameCount, float seconds) {
  _samples.push_back(FrameRateSample{frameCount, seconds});
  _cooldown = std::max(_cooldown - 1, 0);
  const int window = _properties.RollingAverageFrameRateSeconds();
  if (static_cast<int64_t>(_samples.size()) <= window) return;
  _samples.pop_front();
  if (_cooldown > 0) return;

  double frames = 0;
  double time = 0;
  for (const FrameRateSample& s : _samples) {
    frames += s.FrameCount;
    time += s.TimeFrame;
  }
  // A window without time has no rate to judge.
  if (!(time > 0)) return;
  const double frameRate = frames / time;
  if (frameRate < _properties.MinimumAcceptableFrameRate()) {
    for (PerformanceListener* listener : _performanceListeners) {
      if (listener->IsFeatureActive()) {
        listener->DisableFeature(_properties.FeatureDisabledCooldownSeconds());
        break;
      }
    }
    _cooldown = 2 * window;
    return;
  }
  for (PerformanceListener* listener : _performanceListeners) {
    if (!listener->IsFeatureActive() && !listener->IsOnCooldown()) {
      listener->EnableFeature();
      break;
    }
  }
}

}  // namespace fernwake::app

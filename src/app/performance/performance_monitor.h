#pragma once
// The performance monitor sheds optional visual features while the device cannot keep up: while
// the rolling frame rate stays below the balance threshold it switches off one feature after
// another (each for a cool-down of game time), and when the rate is good again it switches them
// back on one at a time. Each feature's state is a listener kept in the save.

#include <vector>

#include "app/records/balance_groups.h"
#include "foundation/time/timing.h"
#include "host/core/event.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::app {

struct FrameRateSample {
  int FrameCount = 0;    // frames rendered in the sample
  float TimeFrame = 0;   // seconds the sample lasted
};

// One optional feature: whether it is on, and the game-clock time before which it may not come
// back on. Saved as "IsFeatureActive" and "Cooldown"; values of the wrong kind read as their
// defaults with a logged error.
class PerformanceListener {
 public:
  static constexpr const char* IsFeatureActiveKey = "IsFeatureActive";
  static constexpr const char* CooldownKey = "Cooldown";

  // The game clocks must outlive the listener.
  PerformanceListener(persistence::StorageDictionary storage, const foundation::Timing& timing);

  bool IsFeatureActive() const { return _isFeatureActive; }
  bool IsOnCooldown() const;
  void DisableFeature(double cooldownSeconds);
  void EnableFeature();
  persistence::StorageDictionary Serialize();

  // True when the feature was switched on.
  host::Event<bool> FeatureToggledEvent;

 private:
  persistence::StorageDictionary _storage;
  const foundation::Timing& _timing;
  bool _isFeatureActive = true;
  double _cooldownTime = 0;
};

class PerformanceMonitor {
 public:
  explicit PerformanceMonitor(const PerformanceMonitorProperties& properties) : _properties(properties) {}

  // Listeners are switched off in registration order and back on in the same order; each must
  // outlive the monitor.
  void RegisterPerformanceListener(PerformanceListener& listener) { _performanceListeners.push_back(&listener); }
  void CreateFrameRateSample(int frameCount, float seconds);
  void ClearSamples() {
    _first = 0;
    _count = 0;
  }

  size_t SampleCount() const { return _count; }
  int Cooldown() const { return _cooldown; }

 private:
  void PushSample(FrameRateSample sample);

  PerformanceMonitorProperties _properties;
  // The window's samples, oldest first from _first, wrapping round: a sample a second must not
  // allocate once the window is full (a deque took a new block every 64 samples).
  std::vector<FrameRateSample> _ring;
  size_t _first = 0;
  size_t _count = 0;
  std::vector<PerformanceListener*> _performanceListeners;
  int _cooldown = 0;
};

}  // namespace fernwake::app

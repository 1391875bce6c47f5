#pragma once
// The scene side of the performance monitor: a view that samples the frame rate once a second
// (dropping samples taken across a loading screen), and views that apply a feature's switch.

#include "app/performance/performance_monitor.h"
#include "app/scenes/islands_manager_view_port.h"
#include "host/core/component.h"
#include "host/routines/routine.h"

namespace fernwake::app {

class PerformanceMonitorView : public host::Behaviour {
 public:
  // Starts sampling for the life of the view; the monitor must outlive the view.
  void Initialize(PerformanceMonitor& performanceMonitor);

 protected:
  // While the scene loader switches scenes.
  virtual bool IsShowingLoadingScreen() const;
  void OnDestroy() override;

 private:
  host::Routine SampleRoutine();

  PerformanceMonitor* _performanceMonitor = nullptr;
  int64_t _previousFrameCount = 0;
  double _previousTime = 0;
};

// In the game scene: loading an island counts as a loading screen too.
class GameScenePerformanceMonitorView : public PerformanceMonitorView {
 public:
  // The islands view may be absent (none is shown yet); it must outlive the view.
  void Initialize(PerformanceMonitor& performanceMonitor, IIslandsManagerView* islandsManagerView);

 protected:
  bool IsShowingLoadingScreen() const override;

 private:
  IIslandsManagerView* _islandsManagerView = nullptr;
};

class PerformanceListenerView : public host::Behaviour {
 public:
  // Whether the feature is switched off when the view goes (set by the scene).
  bool _disableFeatureOnDestroy = true;

  // Follows the listener's later switches (its current state is not applied); the listener must
  // outlive the view.
  void Initialize(PerformanceListener& performanceListener);

 protected:
  virtual void OnFeatureToggledEvent(bool on) = 0;
  void OnDestroy() override;

 private:
  void Toggled(bool on) { OnFeatureToggledEvent(on); }

  PerformanceListener* _performanceListener = nullptr;
};

// Multisample anti-aliasing: 2 samples when on, off when off.
class AntiAliasingPerformanceView final : public PerformanceListenerView {
 protected:
  void OnFeatureToggledEvent(bool on) override;
};

}  // namespace fernwake::app

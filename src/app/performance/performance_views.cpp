/*
 * Times frames in an endless routine and passes finished samples to the monitor, while a separate
 * family of views turns a listener's toggle event into an engine setting. The two sides meet only
 * through the monitor and its listeners. Both attach in Initialize and let go in OnDestroy.
 */
#include "app/performance/performance_views.h"

#include "app/scenes/loader.h"
#include "host/loop/host.h"
#include "host/render/quality_settings.h"

namespace fernwake::app {

void PerformanceMonitorView::Initialize(PerformanceMonitor& performanceMonitor) {
  _performanceMonitor = &performanceMonitor;
  StartRoutine(SampleRoutine());
}

bool PerformanceMonitorView::IsShowingLoadingScreen() const { return Loader::IsLoading(); }

void PerformanceMonitorView::OnDestroy() {
  if (_performanceMonitor != nullptr) _performanceMonitor->ClearSamples();
  _performanceMonitor = nullptr;
}

host::Routine PerformanceMonitorView::SampleRoutine() {
  const host::Clocks& clocks = host::Host::Get().clocks();
  for (;;) {
    _previousFrameCount = clocks.frameCount;
    _previousTime = clocks.unscaledTime;
    bool loadingSeen = false;
    // Counts down frame by frame, so a window ends on the first frame that reaches or passes one
    // second: with 0.4 s frames it takes three and lasts 1.2 s, which is why the measured time is
    // passed on instead of 1.
    float timeLeft = 1.0f;
    while (timeLeft > 0) {
      co_yield host::NextFrame{};
      timeLeft -= clocks.unscaledDeltaTime;
      // Latched, so a loading screen that ends within the window still discards the whole sample.
      if (IsShowingLoadingScreen()) loadingSeen = true;
    }
    if (!loadingSeen && _performanceMonitor != nullptr) {
      _performanceMonitor->CreateFrameRateSample(static_cast<int>(clocks.frameCount - _previousFrameCount),
                                                 static_cast<float>(clocks.unscaledTime - _previousTime));
    }
  }
}

void GameScenePerformanceMonitorView::Initialize(PerformanceMonitor& performanceMonitor,
                                                 IIslandsManagerView* islandsManagerView) {
  _islandsManagerView = islandsManagerView;
  PerformanceMonitorView::Initialize(performanceMonitor);
}

bool GameScenePerformanceMonitorView::IsShowingLoadingScreen() const {
  return PerformanceMonitorView::IsShowingLoadingScreen() ||
         (_islandsManagerView != nullptr && _islandsManagerView->IsLoading());
}

void PerformanceListenerView::Initialize(PerformanceListener& performanceListener) {
  _performanceListener = &performanceListener;
  _performanceListener->FeatureToggledEvent.Subscribe(host::Delegate<void(bool)>(this, &PerformanceListenerView::Toggled));
}

void PerformanceListenerView::OnDestroy() {
  if (_performanceListener == nullptr) return;
  _performanceListener->FeatureToggledEvent.Unsubscribe(
      host::Delegate<void(bool)>(this, &PerformanceListenerView::Toggled));
  _performanceListener = nullptr;
  // Applied directly and not through the listener, whose own state stays as it was. A view that
  // was never initialised has returned above and switches nothing.
  if (_disableFeatureOnDestroy) OnFeatureToggledEvent(false);
}

void AntiAliasingPerformanceView::OnFeatureToggledEvent(bool on) { host::QualitySettings::SetAntiAliasing(on ? 2 : 0); }

}  // namespace fernwake::app

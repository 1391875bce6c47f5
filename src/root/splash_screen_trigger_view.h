#pragma once
// Covers the island with the splash animation after a shorter absence, when the session restarter
// is switched off: on return from the background, when no critical process runs and more than the
// balance's time passed on the trusted clock, the animation root shows and the intro plays; the
// island and world-map input are off until the animation reports Finished. With the session
// restarter on it never shows (the restart covers that case).

#include <optional>

#include "app/records/balance_groups.h"
#include "app/records/feature_flag_properties.h"
#include "app/scenes/input_disable_port.h"
#include "app/scenes/splash_screen_animation_view.h"
#include "app/services/critical_processes.h"
#include "foundation/values/date_time.h"
#include "host/core/component.h"
#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "host/core/object.h"
#include "ui/flying/interface_ref.h"

namespace fernwake::root {
using namespace app;

class SplashScreenTriggerView : public host::Behaviour {
 public:
  // Authored.
  host::Ref<SplashScreenAnimationView> _splashScreenAnimationView;
  host::Ref<host::GameObject> _animationRoot;

  // The processes and the balance must outlive the component; the input handler may be absent
  // (then showing the splash switches no input).
  void Initialize(CriticalProcesses& criticalProcesses, const SplashScreenTriggerProperties& properties,
                  const FeatureFlagProperties& featureFlagProperties,
                  IInputDisableRequestHandler* inputDisableRequestHandler);

  bool IsShowing() const { return _showing; }
  const InputDisableRequest& Request() const { return _inputDisableRequest; }

 protected:
  void OnAppPause(bool paused) override;
  void OnDestroy() override;

 private:
  bool ShouldShow() const;
  void Show();
  void Hide();
  void OnLoadingStateChanged(SplashScreenAnimationView::State state);

  CriticalProcesses* _criticalProcesses = nullptr;
  const SplashScreenTriggerProperties* _properties = nullptr;
  const FeatureFlagProperties* _featureFlagProperties = nullptr;
  ui::InterfaceRef<IInputDisableRequestHandler> _inputDisableRequestHandler;
  InputDisableRequest _inputDisableRequest{InputDisableRequestSource::SplashScreen, InputHandlerFlags::IslandAndWorldMap};
  foundation::DateTime _pauseTime;
  bool _paused = false;
  bool _showing = false;
  host::EventSubscription<SplashScreenAnimationView::State> _loadingStateChanged;
};

}  // namespace fernwake::root

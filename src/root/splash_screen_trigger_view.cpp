/*
 * Decides on each return to the app whether to cover the scene with a splash, and takes the cover
 * down when the animation has ended. OnAppPause stamps the time on the way out and consults
 * ShouldShow on the way back. Show and Hide hand the same request object to the input handler, so
 * the enable matches the disable. Until Initialize has run, ShouldShow refuses.
 */
#include "root/splash_screen_trigger_view.h"

#include "foundation/time/trusted_clock.h"

namespace fernwake::root {
using namespace app;

void SplashScreenTriggerView::Initialize(CriticalProcesses& criticalProcesses,
                                         const SplashScreenTriggerProperties& properties,
                                         const FeatureFlagProperties& featureFlagProperties,
                                         IInputDisableRequestHandler* inputDisableRequestHandler) {
  _criticalProcesses = &criticalProcesses;
  _properties = &properties;
  _featureFlagProperties = &featureFlagProperties;
  _inputDisableRequestHandler = inputDisableRequestHandler;
  if (SplashScreenAnimationView* animation = _splashScreenAnimationView.get()) {
    using Subscription = host::EventSubscription<SplashScreenAnimationView::State>;
    _loadingStateChanged = Subscription::WhileAlive(*animation, animation->LoadingStateChangedEvent,
                                                    {this, &SplashScreenTriggerView::OnLoadingStateChanged});
  }
  // Starts hidden whatever active state the root was authored with; this sends an enable request
  // although nothing was disabled yet.
  Hide();
}

void SplashScreenTriggerView::OnAppPause(bool paused) {
  if (paused) {
    _pauseTime = foundation::TrustedClock::UtcNow();
    _paused = true;
    return;
  }
  // A resume without a recorded pause is ignored, since _pauseTime would not mark a departure.
  if (!_paused) return;
  _paused = false;
  if (ShouldShow()) Show();
}

bool SplashScreenTriggerView::ShouldShow() const {
  if (_criticalProcesses == nullptr || _properties == nullptr || _featureFlagProperties == nullptr) return false;
  if (_featureFlagProperties->SessionRestarterEnabled() || _criticalProcesses->HasCriticalProcess()) return false;
  const double away = (foundation::TrustedClock::UtcNow() - _pauseTime).TotalSeconds();
  // Strictly more: with a limit of 60, an absence of exactly 60 s shows nothing, one of 61 s does.
  return away > _properties->ShowAfterReturnFromBackgroundSeconds();
}

void SplashScreenTriggerView::Show() {
  if (IInputDisableRequestHandler* handler = _inputDisableRequestHandler.get()) {
    handler->RequestDisableInput(_inputDisableRequest);
  }
  if (host::GameObject* root = _animationRoot.get()) root->SetActive(true);
  // Set before the intro starts, so a Finished raised during that call still ends with the flag
  // false.
  _showing = true;
  if (SplashScreenAnimationView* animation = _splashScreenAnimationView.get()) animation->StartIntroAnimation();
}

void SplashScreenTriggerView::Hide() {
  if (IInputDisableRequestHandler* handler = _inputDisableRequestHandler.get()) {
    handler->RequestEnableInput(_inputDisableRequest);
  }
  if (host::GameObject* root = _animationRoot.get()) root->SetActive(false);
  _showing = false;
}

void SplashScreenTriggerView::OnLoadingStateChanged(SplashScreenAnimationView::State state) {
  if (state == SplashScreenAnimationView::State::Finished) Hide();
}

void SplashScreenTriggerView::OnDestroy() {
  _loadingStateChanged.Reset();
  // Destroyed while the splash shows, the component would otherwise leave its input request in
  // force.
  if (IInputDisableRequestHandler* handler = _inputDisableRequestHandler.get()) {
    handler->RequestEnableInput(_inputDisableRequest);
  }
  _inputDisableRequestHandler = nullptr;
}

}  // namespace fernwake::root

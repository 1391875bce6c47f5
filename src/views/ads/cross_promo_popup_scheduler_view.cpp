/*
 * Runs one timed routine at a time, chosen by whether the scheduler holds a promotion. A change
 * event stops the pending routine and starts either the show loop or the one-shot retry.
 * _routineRunning tells whether _currentRoutine may still be stopped, and both routines clear it
 * before they call the scheduler.
 */
#include "views/ads/cross_promo_popup_scheduler_view.h"

#include <algorithm>

namespace fernwake::views {

void CrossPromoPopupSchedulerView::Initialize(ads::CrossPromoPopupScheduler& scheduler) {
  if (_crossPromoPopupScheduler) _crossPromoPopupScheduler->CrossPromoAdChangedEvent.Unsubscribe(_subscription);
  _crossPromoPopupScheduler = &scheduler;
  _subscription = scheduler.CrossPromoAdChangedEvent.Subscribe(
      [this](std::shared_ptr<ads::CrossPromoAd> ad) { OnCrossPromoAdChanged(std::move(ad)); });
  OnCrossPromoAdChanged(scheduler.HeldCrossPromoAd());
}

bool CrossPromoPopupSchedulerView::CanShowPopup() const {
  return _crossPromoPopupScheduler && _crossPromoPopupScheduler->TimeSinceLevelLoad() > TimeLevelNeedsToBeLoaded &&
         _crossPromoPopupScheduler->CanShowPopup();
}

void CrossPromoPopupSchedulerView::OnCrossPromoAdChanged(std::shared_ptr<ads::CrossPromoAd> ad) {
  if (_routineRunning) StopRoutine(_currentRoutine);
  _routineRunning = true;
  _showing = ad != nullptr;
  _currentRoutine = ad ? ShowRoutine() : RetryRoutine();
  StartRoutine(_currentRoutine);
}

host::Routine CrossPromoPopupSchedulerView::RetryRoutine() {
  // Real time: a paused game (time scale 0) must not stop the retries.
  co_yield host::RealSeconds{RetrySeconds};
  // Cleared before the call: if the scheduler raises its change event from inside it,
  // OnCrossPromoAdChanged must not stop the routine that is executing.
  _routineRunning = false;
  if (_crossPromoPopupScheduler) _crossPromoPopupScheduler->TryGetCrossPromoAd();
}

host::Routine CrossPromoPopupSchedulerView::ShowRoutine() {
  while (true) {
    if (CanShowPopup()) {
      _routineRunning = false;
      _crossPromoPopupScheduler->ShowCrossPromo();
      co_return;
    }
    // With 2 s to go this waits 5 s, with 90 s to go it waits 90 s. The floor also keeps the loop
    // from spinning when the time is up but another condition still fails.
    const double wait = std::max<double>(_crossPromoPopupScheduler->TimeToNextPopup(), PollSeconds);
    co_yield host::RealSeconds{wait};
  }
}

void CrossPromoPopupSchedulerView::OnDestroy() {
  if (_crossPromoPopupScheduler) _crossPromoPopupScheduler->CrossPromoAdChangedEvent.Unsubscribe(_subscription);
  _crossPromoPopupScheduler = nullptr;
  if (_routineRunning) StopRoutine(_currentRoutine);
  _routineRunning = false;
}

}  // namespace fernwake::views

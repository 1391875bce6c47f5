#pragma once
// The game scene's side of the cross-promotion popup: with a promotion held, it checks in real time
// (at least every 5 s, or when the next popup is due) whether the popup may open and asks the
// scheduler to show it; without one it asks for a new promotion a minute later.

#include <cstdint>
#include <memory>

#include "ads/crosspromo/cross_promo.h"
#include "host/core/component.h"
#include "host/routines/routine.h"

namespace fernwake::views {

class CrossPromoPopupSchedulerView final : public host::Behaviour {
 public:
  static constexpr double TimeLevelNeedsToBeLoaded = 60.0;
  static constexpr double PollSeconds = 5.0;
  static constexpr double RetrySeconds = 60.0;

  // The scheduler must outlive the view; its current promotion is handled at once.
  void Initialize(ads::CrossPromoPopupScheduler& scheduler);
  // More than a minute since the scene loaded, and the scheduler's conditions.
  bool CanShowPopup() const;
  bool IsWaitingForPromotion() const { return _routineRunning && !_showing; }

 protected:
  void OnDestroy() override;

 private:
  void OnCrossPromoAdChanged(std::shared_ptr<ads::CrossPromoAd> ad);
  host::Routine RetryRoutine();
  host::Routine ShowRoutine();

  ads::CrossPromoPopupScheduler* _crossPromoPopupScheduler = nullptr;
  uint64_t _subscription = 0;
  host::Routine _currentRoutine;
  bool _routineRunning = false;
  bool _showing = false;
};

}  // namespace fernwake::views

#pragma once
// The countdown a popup runs before its rewarded interstitial starts by itself: it waits for an ad
// to be ready, then counts the budget's countdown down a real second at a time on the countdown
// button. A popup holds one beside its budget and its button and hands both to Run; the routine
// reads them on every step, as the popup may drop the budget or lose the button while it waits.

#include <cstdint>
#include <functional>
#include <memory>

#include "app/ads/ads_manager.h"
#include "host/core/object.h"
#include "host/routines/routine.h"
#include "ui/buttons/watch_video_buttons.h"

namespace fernwake::views {

class AdCountdown {
 public:
  using Budget = std::shared_ptr<app::RewardedInterstitialAdsManager>;

  int32_t SecondsPassed() const { return _secondsPassed; }
  void Reset() { _secondsPassed = 0; }
  // The budget's countdown less the seconds passed; 0 without a budget.
  int32_t SecondsLeft(const Budget& budget) const;

  // Counts from zero, then calls `done` once the countdown has run out. `budget` and `button` are
  // the popup's own members, which outlive the routine the popup keeps; the button may be empty.
  host::Routine Run(const Budget& budget, const host::Ref<ui::buttons::WatchCountdownVideoButton>& button,
                    std::function<void()> done);

 private:
  int32_t _secondsPassed = 0;
};

}  // namespace fernwake::views

#pragma once
// The reusable timer widget of a timed process: the time left and the gold price, refreshed once a
// second on the process's clock, a paid speed-up, a cancel and, where enabled, a rewarded video that
// halves the time left (the price and the time then slide to their new values over a second).
//
// The finished callback runs once per binding: when the process stops running (the timer finds it
// so), or after a paid speed-up or a cancel from the buttons, whichever comes first. A watched-video
// answer that arrives after the view was deinitialized or bound again touches nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "app/ads/ads_manager.h"
#include "app/currency/currency.h"
#include "app/popups/popup_manager.h"
#include "app/popups/popup_sequence.h"
#include "app/processes/upspeedable_process.h"
#include "foundation/text/enum_types.h"
#include "foundation/time/timing.h"
#include "host/core/component.h"
#include "host/core/object.h"
#include "host/routines/routine.h"
#include "ui/buttons/watch_video_buttons.h"
#include "ui/currency/currency_views.h"
#include "ui/text/vrn_text.h"

namespace fernwake::views {
using namespace app;

class UpspeedableProcessView : public host::Behaviour {
 public:
  using FinishedCallback = std::function<void()>;

  // The speed-up popups offer the video only while at least this many seconds are left.
  static constexpr double MinimumAdCutoffTimeSeconds = 60.0;
  // The length of the halving animation, in seconds of frame time.
  static constexpr float HalfEndTimeDuration = 1.0f;

  // Authored; each may be absent.
  host::Ref<ui::CurrencyView> _upspeedCostView;
  host::Ref<ui::VRNText> _timeLeftText;
  host::Ref<ui::buttons::WatchVideoButton> _watchVideoButton;
  bool _useShortTimeSpan = false;

  // Deinitializes what it showed before, then shows the process. The timing, the process and the
  // managers must outlive the binding. The popup sequence is not used. Without an ads manager or a
  // popup manager the video button stays hidden, as with the flag off.
  void Initialize(const foundation::Timing& timing, UpspeedableProcessBase& process, FinishedCallback finished,
                  BaseVideoAdsManager* videoAdsManager, PopupManager* popupManager,
                  std::shared_ptr<PopupSequence> popupSequence, foundation::SecondarySource secondarySource,
                  bool speedupWithVideoButtonEnabled);
  // Drops the process, its clock and the callback, hides the video button and stops both routines.
  void Deinitialize();

  // Bound to the buttons.
  void OnSpeedupClicked();
  void OnCancelClicked();

  UpspeedableProcessBase* Process() const { return _process; }
  bool IsHalvingEndTime() const { return _halfEndTimeRoutine.has_value(); }

 protected:
  void OnDisable() override;
  void OnDestroy() override;

 private:
  host::Routine TimerRoutine();
  host::Routine HalfEndTimeRoutine(double oldTimeLeft, int64_t oldCost);
  // One second on the process's clock.
  std::shared_ptr<host::WaitObject> WaitOneSecond() const;
  void UpdateVisuals(double timeLeftSeconds, const Currency& cost);
  void OnWatchVideoClicked();
  void OnVideoWatched(uint64_t binding, bool success);
  // Stops the routines and runs the callback of this binding, once.
  void Finish();
  void StopRoutines();

  const foundation::Timing* _timing = nullptr;
  UpspeedableProcessBase* _process = nullptr;
  FinishedCallback _finishedCallback;
  BaseVideoAdsManager* _videoAdsManager = nullptr;
  foundation::SecondarySource _secondarySource = foundation::SecondarySource::Unknown;
  // Counts the bindings, so that an answer meant for an earlier one is told apart.
  uint64_t _binding = 0;
  std::optional<host::Routine> _timerRoutine;
  std::optional<host::Routine> _halfEndTimeRoutine;
};

}  // namespace fernwake::views

/*
 * Drives a timer display with two routines: one redraws the time and price each second, the other
 * slides them to new values after a watched video. The slide has priority: while its routine is
 * stored, the timer waits and paid speed-ups are ignored. Every ending, whether the process ran
 * out, was paid for or was cancelled, goes through Finish, which stops both routines before
 * calling back. Initialize must come first, since the process and clock it stores are what the
 * routines read.
 */
#include "views/app/upspeedable_process_view.h"

#include <algorithm>
#include <utility>

#include "foundation/routines/clock_waits.h"
#include "foundation/text/localization.h"
#include "foundation/values/date_time.h"
#include "host/core/game_object.h"
#include "host/loop/host.h"
#include "ui/audio/audio_manager.h"

namespace fernwake::views {
using namespace app;

void UpspeedableProcessView::Initialize(const foundation::Timing& timing, UpspeedableProcessBase& process,
                                        FinishedCallback finished, BaseVideoAdsManager* videoAdsManager,
                                        PopupManager* popupManager, std::shared_ptr<PopupSequence> popupSequence,
                                        foundation::SecondarySource secondarySource,
                                        bool speedupWithVideoButtonEnabled) {
  (void)popupSequence;
  // The earlier binding's callback is dropped here without being run.
  Deinitialize();
  ++_binding;
  _timing = &timing;
  _process = &process;
  _finishedCallback = std::move(finished);
  _videoAdsManager = videoAdsManager;
  _secondarySource = secondarySource;

  if (ui::buttons::WatchVideoButton* button = _watchVideoButton.get()) {
    if (speedupWithVideoButtonEnabled && videoAdsManager != nullptr && popupManager != nullptr) {
      button->Initialize(*videoAdsManager, *popupManager, [this] { OnWatchVideoClicked(); });
      button->Show();
    } else {
      button->Hide();
    }
  }

  host::Routine timer = TimerRoutine();
  // Stored before the start so that, should the first step already run inside StartRoutine,
  // StopRoutines can find the routine and no finished one is stored afterwards.
  _timerRoutine = timer;
  StartRoutine(timer);
}

// The binding number stays the same here; a late video answer is turned away because _process is
// null.
void UpspeedableProcessView::Deinitialize() {
  _process = nullptr;
  _timing = nullptr;
  _finishedCallback = nullptr;
  _videoAdsManager = nullptr;
  if (ui::buttons::WatchVideoButton* button = _watchVideoButton.get()) button->Hide();
  StopRoutines();
}

void UpspeedableProcessView::StopRoutines() {
  // Each field is emptied before its routine is stopped, so a second call finds nothing to stop
  // and IsHalvingEndTime answers false.
  if (auto timer = std::exchange(_timerRoutine, std::nullopt)) StopRoutine(*timer);
  if (auto halving = std::exchange(_halfEndTimeRoutine, std::nullopt)) StopRoutine(*halving);
}

// The process and the callback stay bound; it is Initialize that starts the timer.
void UpspeedableProcessView::OnDisable() { StopRoutines(); }

void UpspeedableProcessView::OnDestroy() { Deinitialize(); }

void UpspeedableProcessView::Finish() {
  // The timer would otherwise find the process stopped and run the callback a second time.
  StopRoutines();
  // The member is emptied before the call, so a callback that binds this view again does not have
  // its new callback erased.
  if (FinishedCallback callback = std::exchange(_finishedCallback, nullptr)) callback();
}

host::Routine UpspeedableProcessView::TimerRoutine() {
  if (ui::VRNText* text = _timeLeftText.get()) text->gameObject().SetActive(true);
  while (true) {
    if (_process == nullptr || !_process->IsRunning()) {
      Finish();
      co_return;
    }
    while (_halfEndTimeRoutine) co_yield host::NextFrame{};
    // The process may have gone during the frames spent waiting for the slide; looping back sends
    // that case through Finish.
    if (_process == nullptr) continue;
    UpdateVisuals(_process->TimeLeft(), _process->UpspeedCost());
    co_yield WaitOneSecond();
  }
}

std::shared_ptr<host::WaitObject> UpspeedableProcessView::WaitOneSecond() const {
  // A custom process without a time group falls through to the checks below and, unless it is a
  // VIP process, waits on game time. The casts give null for a null process.
  if (const auto* custom = dynamic_cast<const CustomUpspeedableProcess*>(_process);
      custom != nullptr && custom->TimeGroup() != nullptr) {
    return std::make_shared<foundation::WaitForTimeGroupSeconds>(custom->TimeGroup(), 1.0);
  }
  if (dynamic_cast<const VIPUpspeedableProcess*>(_process) != nullptr) {
    return std::make_shared<foundation::WaitForVIPGameTimeSeconds>(*_timing, 1.0);
  }
  return std::make_shared<foundation::WaitForGameTimeSeconds>(*_timing, 1.0);
}

void UpspeedableProcessView::UpdateVisuals(double timeLeftSeconds, const Currency& cost) {
  if (ui::CurrencyView* view = _upspeedCostView.get()) view->Initialize(cost);
  ui::VRNText* text = _timeLeftText.get();
  if (text == nullptr) return;
  // A process slightly past its end, say at -0.3 s, shows zero rather than a negative time.
  const foundation::TimeSpan left = foundation::TimeSpan::FromSeconds(std::max(0.0, timeLeftSeconds));
  text->SetLocalizedString(_useShortTimeSpan ? foundation::Localization::ShortTimeSpan(left)
                                             : foundation::Localization::TimeSpan(left, true));
}

void UpspeedableProcessView::OnSpeedupClicked() {
  if (_halfEndTimeRoutine || _process == nullptr) return;
  // A refused payment leaves the timer running, with no sound and no callback.
  if (!_process->PaidSpeedup()) return;
  ui::AudioManager::PlayClip(ui::Clip::Speedup, false, 1.0f, 0.0f);
  Finish();
}

// Unlike the paid speed-up, a cancel is accepted during the slide, which Finish then stops.
void UpspeedableProcessView::OnCancelClicked() {
  if (_process == nullptr) return;
  ui::AudioManager::PlayClip(ui::Clip::Click, false, 1.0f, 0.0f);
  _process->Cancel();
  Finish();
}

void UpspeedableProcessView::OnWatchVideoClicked() {
  if (_halfEndTimeRoutine || _videoAdsManager == nullptr) return;
  if (!_videoAdsManager->IsReady() || !_videoAdsManager->CanShowAd()) return;
  // The answer may come after the view was bound again, deinitialized or destroyed.
  host::Ref<UpspeedableProcessView> self(*this);
  const uint64_t binding = _binding;
  _videoAdsManager->ShowAd(
      [self, binding](bool success) {
        if (UpspeedableProcessView* view = self.get()) view->OnVideoWatched(binding, success);
      },
      foundation::VideoSource::SpeedupTimerButton, _secondarySource);
}

void UpspeedableProcessView::OnVideoWatched(uint64_t binding, bool success) {
  // A video requested under binding 3 is ignored once Initialize has raised the count to 4. A
  // disabled view is left out too, as OnDisable has stopped its routines.
  if (!success || binding != _binding || _process == nullptr || !isActiveAndEnabled()) return;
  // Both values are read before HalfEndTime changes them, because the slide starts from them.
  const double oldTimeLeft = _process->TimeLeft();
  const int64_t oldCost = _process->UpspeedCost().Value();
  _process->HalfEndTime();
  host::Routine halving = HalfEndTimeRoutine(oldTimeLeft, oldCost);
  // Storing the routine is what makes the timer wait and blocks a paid speed-up.
  _halfEndTimeRoutine = halving;
  StartRoutine(halving);
}

host::Routine UpspeedableProcessView::HalfEndTimeRoutine(double oldTimeLeft, int64_t oldCost) {
  double elapsed = 0;
  while (elapsed < HalfEndTimeDuration && _process != nullptr) {
    elapsed += host::Host::Get().clocks().deltaTime;
    // The last frame usually overshoots, for example 1.02 s, and the clamp makes it land exactly
    // on the new values.
    const double t = std::clamp(elapsed / HalfEndTimeDuration, 0.0, 1.0);
    // The targets are read again each frame because the process keeps running. Going from 100 s to
    // 50 s and from a cost of 10 to 5, t = 0.5 shows 75 s and 7, the 7.5 being truncated.
    const double newTimeLeft = _process->TimeLeft();
    const Currency newCost = _process->UpspeedCost();
    const double cost = static_cast<double>(oldCost) + t * static_cast<double>(newCost.Value() - oldCost);
    UpdateVisuals(oldTimeLeft + t * (newTimeLeft - oldTimeLeft), Currency(newCost.Name(), static_cast<int64_t>(cost)));
    co_yield host::NextFrame{};
  }
  // Clearing the field lets the timer routine go on and paid speed-ups work again.
  _halfEndTimeRoutine.reset();
}

}  // namespace fernwake::views

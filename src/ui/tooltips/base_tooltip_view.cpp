/*
 * Opens, times and closes tooltips with routines that wait on the show tweener. A tap goes through
 * Toggle to ShowTooltip, whose routine plays the tweener, waits and calls HideTooltip, which a
 * drag or a second tap can reach sooner. The shared tooltip first runs a routine of its own, to
 * close over the old item and move to the new one. The stored routines tell what is in progress,
 * and the finish handler, subscribed on closing, does the clean-up.
 */
#include "ui/tooltips/base_tooltip_view.h"

#include <utility>

#include "host/core/game_object.h"

namespace fernwake::ui::tooltips {

void BaseTooltipView::Initialize() {
  if (_showTweener) _showTweener->StopAndReset(false);
  gameObject().SetActive(false);
}

void BaseTooltipView::ShowTooltip() {
  // Initialize switched the object off, and its routines run only while it is on.
  if (!gameObject().activeSelf()) gameObject().SetActive(true);
  SubscribeToDragChecker();
  // Stopping the old routine keeps one timer at a time; calling this twice restarts the wait.
  StopTooltipRoutine();
  host::Routine routine = TooltipRoutine();
  // The copy kept here lets StopRoutine and IsRunningRoutine name the routine after the original
  // is moved away.
  _tooltipRoutine = routine;
  StartRoutine(std::move(routine));
  StateChangedEvent.Raise();
}

host::Routine BaseTooltipView::TooltipRoutine() {
  if (_showTweener) _showTweener->StopAndReset(false);
  co_yield ApplySettings();
  if (_showTweener) _showTweener->PlayFromStart();
  while (ShowTweenerPlaying()) co_yield host::NextFrame{};
  co_yield host::Seconds{_activeTime};
  HideTooltip();
}

host::Routine BaseTooltipView::ApplySettings() { co_return; }

void BaseTooltipView::HideTooltip() {
  // Without a running routine there is nothing to close, so repeated calls neither replay the
  // closing nor raise the event.
  if (!TooltipRoutineRuns()) return;
  StopTooltipRoutine();
  if (_showTweener) {
    if (!_finishSubscribed) {
      _showTweener->FinishedPlaying.Subscribe({this, &BaseTooltipView::OnShowTweenerFinished});
      _finishSubscribed = true;
    }
    _showTweener->PlayReverseFromEnd();
  }
  UnsubscribeFromDragChecker();
  StateChangedEvent.Raise();
}

void BaseTooltipView::Toggle() {
  if (ShowTweenerPlaying()) return;
  if (TooltipRoutineRuns()) {
    HideTooltip();
  } else {
    ShowTooltip();
  }
}

void BaseTooltipView::OnBeginDrag() { HideTooltip(); }

void BaseTooltipView::OnFinishedPlaying(tweening::Tweener&) { UnsubscribeFromShowTweener(); }

void BaseTooltipView::ResetView() {
  StopTooltipRoutine();
  UnsubscribeFromDragChecker();
  if (_showTweener) {
    // Called directly, and virtually, because the reset does not wait for the tweener to finish.
    OnFinishedPlaying(*_showTweener);
    _showTweener->StopAndReset(false);
  }
}

void BaseTooltipView::StopTooltipRoutine() {
  if (_tooltipRoutine) StopRoutine(*_tooltipRoutine);
  _tooltipRoutine.reset();
}

void BaseTooltipView::SubscribeToDragChecker() {
  if (_dragSubscribed || !_scrollDragChecker) return;
  _scrollDragChecker->OnBeginDragEvent.Subscribe({this, &BaseTooltipView::OnDragBegan});
  _dragSubscribed = true;
}

void BaseTooltipView::UnsubscribeFromDragChecker() {
  if (!_dragSubscribed) return;
  if (_scrollDragChecker) _scrollDragChecker->OnBeginDragEvent.Unsubscribe({this, &BaseTooltipView::OnDragBegan});
  _dragSubscribed = false;
}

void BaseTooltipView::UnsubscribeFromShowTweener() {
  if (!_finishSubscribed) return;
  if (_showTweener) _showTweener->FinishedPlaying.Unsubscribe({this, &BaseTooltipView::OnShowTweenerFinished});
  _finishSubscribed = false;
}

void BaseMultiTargetTooltipView::Toggle(host::Transform& target, UpdateAction update) {
  if (ShowTweenerPlaying()) return;
  gameObject().SetActive(true);
  StopToggleRoutine();
  // The target goes in as a Ref because it may be destroyed while the routine waits.
  host::Routine routine = ToggleRoutine(host::Ref<host::Transform>(&target), std::move(update));
  _toggleRoutine = routine;
  StartRoutine(std::move(routine));
}

host::Routine BaseMultiTargetTooltipView::ToggleRoutine(host::Ref<host::Transform> target, UpdateAction update) {
  if (target.get() == _currentTarget.get()) {
    HideTooltip();
    co_return;
  }
  if (TooltipRoutineRuns()) HideTooltip();
  // HideTooltip may have just dropped this subscription; taking it again lets a drag cancel the
  // move.
  SubscribeToDragChecker();
  while (ShowTweenerPlaying()) co_yield host::NextFrame{};
  if (!target) co_return;  // the item went away while the tooltip closed
  // Set after the wait, since the finish handler of the closing clears it.
  _currentTarget = target;
  gameObject().transform().SetParent(target.get(), false);
  gameObject().transform().SetLocalPosition({0, 0, 0});
  if (update) update();
  co_yield host::NextFrame{};
  UnsubscribeFromDragChecker();
  ShowTooltip();
}

void BaseMultiTargetTooltipView::UpdateSortingOrder(int popupSortingOrder) {
  // A popup at order 10 puts the tooltip at 11.
  if (_canvas) _canvas->SetSortingOrder(popupSortingOrder + 1);
}

void BaseMultiTargetTooltipView::OnBeginDrag() {
  const bool wasMoving = ToggleRoutineRuns();
  StopToggleRoutine();
  HideTooltip();
  // Cancelled after it moved but before it opened, nothing would close it: it closes here, so that
  // a later tap on the same item opens it again.
  if (wasMoving && !ShowTweenerPlaying() && !TooltipRoutineRuns() && _showTweener)
    OnFinishedPlaying(*_showTweener);
}

void BaseMultiTargetTooltipView::OnFinishedPlaying(tweening::Tweener& tweener) {
  BaseTooltipView::OnFinishedPlaying(tweener);
  // While a move to another item runs, the object stays on so that the routine can go on.
  if (!ToggleRoutineRuns()) gameObject().SetActive(false);
  _currentTarget = nullptr;
}

void BaseMultiTargetTooltipView::ResetView() {
  // Stopped first, so that OnFinishedPlaying finds no move and switches the object off.
  StopToggleRoutine();
  _currentTarget = nullptr;
  BaseTooltipView::ResetView();
}

void BaseMultiTargetTooltipView::StopToggleRoutine() {
  if (_toggleRoutine) StopRoutine(*_toggleRoutine);
  _toggleRoutine.reset();
}

}  // namespace fernwake::ui::tooltips

#pragma once
// Tooltips: a small bubble that a tap opens next to an item and that closes by itself after
// `_activeTime` seconds, when the item is tapped again, or as soon as the list under it starts to
// be dragged. The show tweener plays forwards to open and backwards to close; taps while it plays
// are ignored.
//
// BaseTooltipView is a tooltip placed by hand. BaseMultiTargetTooltipView is one tooltip shared by
// the items of a list: it moves onto the tapped item (after closing where it stood), fills itself
// for that item, opens, and switches its object off once it has closed. Its canvas stays one step
// above the popup that shows it.

#include <functional>
#include <optional>

#include "host/core/component.h"
#include "host/core/event.h"
#include "host/core/object.h"
#include "host/core/transform.h"
#include "host/routines/routine.h"
#include "host/ui/canvas.h"
#include "ui/tooltips/scroll_drag_checker.h"
#include "ui/tweening/tweener.h"

namespace fernwake::ui::tooltips {

class BaseTooltipView : public host::Behaviour {
 public:
  // Authored.
  host::Ref<tweening::Tweener> _showTweener;
  // Seconds of game time the tooltip stays open.
  float _activeTime = 0;
  // Optional: the list under the tooltip.
  host::Ref<ScrollDragChecker> _scrollDragChecker;

  // Whether the tooltip is opening or open (the multi-target one: moving onto an item).
  virtual bool IsActive() const { return TooltipRoutineRuns(); }
  // Closed at the start of the show tweener, the object switched off.
  virtual void Initialize();
  // Back to closed at once.
  virtual void ResetView();
  // Opens: switches the object on when it is off, waits for the opening, stays, then closes.
  virtual void ShowTooltip();
  void HideTooltip();
  void Toggle();

  // Raised when the tooltip starts to open and when it starts to close.
  host::Event<> StateChangedEvent;

 protected:
  // Run before the opening animation; the base does nothing and ends at once.
  virtual host::Routine ApplySettings();
  virtual void OnBeginDrag();
  virtual void OnFinishedPlaying(tweening::Tweener& tweener);

  void OnDisable() override { ResetView(); }

  bool ShowTweenerPlaying() const { return _showTweener && _showTweener->IsPlaying(); }
  bool TooltipRoutineRuns() const { return _tooltipRoutine && IsRunningRoutine(*_tooltipRoutine); }
  void StopTooltipRoutine();
  // At most one subscription at a time.
  void SubscribeToDragChecker();
  void UnsubscribeFromDragChecker();

 private:
  host::Routine TooltipRoutine();
  void OnDragBegan() { OnBeginDrag(); }
  void OnShowTweenerFinished(tweening::Tweener& tweener) { OnFinishedPlaying(tweener); }
  void UnsubscribeFromShowTweener();

  std::optional<host::Routine> _tooltipRoutine;
  bool _dragSubscribed = false;
  bool _finishSubscribed = false;
};

class BaseMultiTargetTooltipView : public BaseTooltipView {
 public:
  using UpdateAction = std::function<void()>;

  // Authored: the tooltip's own canvas.
  host::Ref<host::Canvas> _canvas;

  // Same item: closes. Another item: closes where it stands (if open), waits for that, moves onto
  // the item, runs `update` to fill itself, and opens a frame later. Ignored while the show tweener
  // plays.
  void Toggle(host::Transform& target, UpdateAction update);
  // One step above the popup that shows the tooltip.
  void UpdateSortingOrder(int popupSortingOrder);

  bool IsActive() const override { return ToggleRoutineRuns(); }
  void ResetView() override;
  host::Transform* CurrentTarget() const { return _currentTarget.get(); }

 protected:
  void OnBeginDrag() override;
  void OnFinishedPlaying(tweening::Tweener& tweener) override;

 private:
  host::Routine ToggleRoutine(host::Ref<host::Transform> target, UpdateAction update);
  bool ToggleRoutineRuns() const { return _toggleRoutine && IsRunningRoutine(*_toggleRoutine); }
  void StopToggleRoutine();

  std::optional<host::Routine> _toggleRoutine;
  host::Ref<host::Transform> _currentTarget;
};

}  // namespace fernwake::ui::tooltips

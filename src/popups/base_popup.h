#pragma once
// The base of every popup view: its own canvas and sorting order, the open and close animations,
// the focus flag, the analytics screen name while it shows, and what a click on the modal
// background and the back key do. A popup without tweeners opens and closes at once.
//
// States: inactive (object off); opening (object on, open animation playing, IsOpened false);
// open (IsOpened); closing (IsClosing, IsOpened false, the popup still counts as open until the
// animation ends); inactive again. Opening during the close animation stops it and starts over.
//
// While any popup animates, the frame rate is unlimited through the one source BasePopup, which
// every popup shares: the first popup to finish its animation ends the request for all.

#include <optional>
#include <string>
#include <vector>

#include "app/scenes/back_button_receiver.h"
#include "host/core/component.h"
#include "host/core/event.h"
#include "host/core/object.h"
#include "host/render/camera.h"
#include "host/ui/canvas.h"
#include "host/ui/canvas_scaler.h"
#include "popups/dp_target.h"
#include "host/core/event_subscription.h"
#include "ui/layout/canvas_scaler_adjuster.h"
#include "ui/tweening/tweener.h"

namespace fernwake::popups {

class BasePopup : public host::Behaviour, public app::IBackButtonReceiver {
 public:
  static constexpr int PopupSortingOrderFactor = 3;

  // Authored.
  host::Ref<host::Canvas> _canvas;
  // Matched to width or height by the canvas's aspect ratio.
  host::Ref<host::CanvasScaler> _canvasScaler;
  // Without a close tweener, closing plays it backwards.
  host::Ref<ui::tweening::Tweener> _openTweener;
  host::Ref<ui::tweening::Tweener> _closeTweener;
  float _defaultMatchWidthOrHeightValue = 1.0f;
  std::vector<ui::layout::MatchWidthOrHeightOverrideSettings> _matchWidthOrHeightOverrideSettings;
  std::vector<host::Ref<DPTarget>> _dpTargets;

  bool IsInFocus() const { return _isInFocus; }
  bool IsClosing() const { return _isClosing; }
  bool IsOpened() const { return _isOpened; }
  bool CanPlayCloseAnimation() const { return _openTweener || _closeTweener; }
  float CurrentAspectRatio() const { return _currentAspectRatio; }
  // The screen name last reported, none while none is.
  const std::optional<std::string>& LastScreenName() const { return _lastScreenName; }

  // Reported to the screen-view trail while the popup shows.
  virtual std::string AnalyticsScreenName() const = 0;
  virtual bool IsOpen() const = 0;
  // The close button.
  virtual void OnCloseClicked() = 0;
  // Both close the popup as its close button does, when it is open.
  virtual void OnModalBackgroundClicked();
  void OnBackButtonPressed() override;
  // The canvas sorts at 3 × the popup's place among its siblings; popups with inner canvases give
  // them the orders in between.
  virtual void UpdateSortingOrder();

  // Once, by the owner: deactivates the popup, gives its canvas the UI camera, follows its
  // tweeners and sizes its touch targets.
  void Initialize(host::Camera* uiCamera);
  void OpenInternal();
  // True when the close finished at once (instant, or nothing to animate); else it finishes when
  // the animation ends.
  bool CloseInternal(bool instant);
  void PlayCloseAnimation();
  void StopCloseAnimation();
  void SetFocus(bool inFocus);
  // Reports the screen name when it differs from the one last reported; popups that change their
  // screen while open (tabs) call it again.
  void PushScreenView();
  void PopScreenView();
  void SetAsLastSibling();
  void UpdateAspectRatio();

  // Raised when an open or close animation ends; closing tells which.
  host::Event<bool> OpenCloseTweenerStoppedPlayingEvent;

 protected:
  // The open animation finished.
  virtual void OnPopupOpened();
  // Closing finished: the object goes inactive.
  virtual void OnPopupClosed();
  virtual void OnFocusChanged() {}

  void OnDestroy() override;
  void OnRectSizeChanged() override;

 private:
  void OnOpenTweenerFinishedPlaying(ui::tweening::Tweener& tweener);
  void OnCloseTweenerFinishedPlaying(ui::tweening::Tweener& tweener);

  std::optional<std::string> _lastScreenName;
  float _currentAspectRatio = 0;
  bool _isInFocus = false;
  bool _isClosing = false;
  bool _isOpened = false;
  host::EventSubscription<ui::tweening::Tweener&> _openTweenerFinished;
  host::EventSubscription<ui::tweening::Tweener&> _closeTweenerFinished;
};

}  // namespace fernwake::popups

/*
 * Runs a popup's open and close cycle: OpenInternal and CloseInternal either finish at once or
 * start an animation, whose end handler completes the change of state. Initialize has to come
 * first, because it subscribes those handlers; without them an animated opening would never set
 * _isOpened. The request for an unlimited frame rate is pushed when an animation starts and popped
 * when it ends, when StopCloseAnimation runs or when the popup is destroyed.
 */
#include "popups/base_popup.h"

#include "app/services/fps_limiter.h"
#include "app/telemetry/telemetry.h"
#include "host/core/game_object.h"
#include "host/math/scalar.h"
#include "ui/audio/audio_manager.h"

namespace fernwake::popups {

namespace {

constexpr app::FPSLimitRequestSource kFrameRateSource = app::FPSLimitRequestSource::BasePopup;
using TweenerFinished = host::EventSubscription<ui::tweening::Tweener&>;

}  // namespace

void BasePopup::Initialize(host::Camera* uiCamera) {
  gameObject().SetActive(false);
  if (host::Canvas* canvas = _canvas.get()) canvas->worldCamera = uiCamera;
  if (ui::tweening::Tweener* open = _openTweener.get()) {
    // The subscriptions are kept in members so that OnDestroy can end them.
    _openTweenerFinished = TweenerFinished::WhileAlive(*open, open->FinishedPlaying,
                                                       {this, &BasePopup::OnOpenTweenerFinishedPlaying});
  }
  if (ui::tweening::Tweener* close = _closeTweener.get()) {
    _closeTweenerFinished = TweenerFinished::WhileAlive(*close, close->FinishedPlaying,
                                                        {this, &BasePopup::OnCloseTweenerFinishedPlaying});
  }
  if (const host::CanvasScaler* scaler = _canvasScaler.get()) {
    for (const host::Ref<DPTarget>& target : _dpTargets) {
      if (target) target->Initialize(*scaler);
    }
  }
}

void BasePopup::OpenInternal() {
  _isClosing = false;
  gameObject().SetActive(true);
  SetFocus(true);
  // Has to run before the push below: it pops the same frame rate request, so in the other order
  // the opening animation would lose its own.
  StopCloseAnimation();
  if (ui::tweening::Tweener* open = _openTweener.get()) {
    open->StopAndReset(false);
    open->Play();
    app::FPSLimiter::PushUnlimitedFPSRequest(kFrameRateSource);
  } else {
    // Without an open tweener no finish event will arrive to set the flag.
    _isOpened = true;
  }
  ui::AudioManager::PlayClip(ui::Clip::PopupOpen, false, 1.0f, 0.0f);
  // Size changes are ignored while the popup isn't opened, so a resize in the meantime is picked
  // up here.
  UpdateAspectRatio();
}

bool BasePopup::CloseInternal(bool instant) {
  PopScreenView();
  _isOpened = false;
  SetFocus(false);
  if (instant || !CanPlayCloseAnimation()) {
    StopCloseAnimation();
    _isClosing = false;
    // This path neither deactivates the object nor raises the finished event; true tells the
    // caller that no animation end will follow.
    return true;
  }
  // Set before playing, so that OnPopupClosed, which clears it, always comes later.
  _isClosing = true;
  PlayCloseAnimation();
  return false;
}

void BasePopup::PlayCloseAnimation() {
  if (ui::tweening::Tweener* close = _closeTweener.get()) {
    // An open animation still running would report the popup opened while it closes.
    if (ui::tweening::Tweener* open = _openTweener.get()) open->StopIfPlaying();
    close->StopAndReset(false);
    close->Play();
  } else if (ui::tweening::Tweener* open = _openTweener.get()) {
    // The end of this reversed run arrives in OnOpenTweenerFinishedPlaying, which tells it from an
    // opening by the playback direction.
    open->StopAndReset(true);
    open->PlayReverse();
  } else {
    return;
  }
  app::FPSLimiter::PushUnlimitedFPSRequest(kFrameRateSource);
}

void BasePopup::StopCloseAnimation() {
  if (ui::tweening::Tweener* close = _closeTweener.get()) close->StopAndReset(true);
  if (ui::tweening::Tweener* open = _openTweener.get()) open->StopAndReset(false);
  app::FPSLimiter::PopUnlimitedFPSRequest(kFrameRateSource);
}

void BasePopup::SetFocus(bool inFocus) {
  if (_isInFocus == inFocus) return;
  _isInFocus = inFocus;
  OnFocusChanged();
}

void BasePopup::PushScreenView() {
  const std::string name = AnalyticsScreenName();
  // An empty optional equals no string, so the first report after a pop always goes through.
  if (_lastScreenName == name) return;
  app::ScreenView::UpdateScreenView(_lastScreenName, name);
  _lastScreenName = name;
}

void BasePopup::PopScreenView() {
  if (!_lastScreenName) return;
  // Taking the name out and clearing the member makes a second call do nothing, as when OnDestroy
  // follows a close.
  const std::string name = std::move(*_lastScreenName);
  _lastScreenName.reset();
  app::ScreenView::PopScreenView(name);
}

void BasePopup::SetAsLastSibling() { gameObject().transform().SetAsLastSibling(); }

void BasePopup::UpdateSortingOrder() {
  if (host::Canvas* canvas = _canvas.get()) {
    // Sibling 2 gets order 6 and sibling 3 gets 9, which leaves 7 and 8 for inner canvases of the
    // former. SetAsLastSibling doesn't refresh this.
    canvas->SetSortingOrder(PopupSortingOrderFactor * gameObject().SiblingIndex());
  }
}

void BasePopup::OnModalBackgroundClicked() {
  if (IsOpen()) OnCloseClicked();
}

void BasePopup::OnBackButtonPressed() {
  if (IsOpen()) OnCloseClicked();
}

void BasePopup::UpdateAspectRatio() {
  const host::Canvas* canvas = _canvas.get();
  if (canvas == nullptr) return;
  const host::Rect pixels = canvas->pixelRect();
  // Guards the division, and written this way it also turns away a NaN height; the last ratio is
  // kept.
  if (!(pixels.height > 0)) return;
  const float a = pixels.width / pixels.height;
  if (host::Approximately(a, _currentAspectRatio)) return;
  _currentAspectRatio = a;
  host::CanvasScaler* scaler = _canvasScaler.get();
  if (_matchWidthOrHeightOverrideSettings.empty() || scaler == nullptr) return;
  scaler->matchWidthOrHeight =
      ui::layout::MatchWidthOrHeightFor(_matchWidthOrHeightOverrideSettings, _defaultMatchWidthOrHeightValue, a);
}

void BasePopup::OnPopupOpened() { _isOpened = true; }

void BasePopup::OnPopupClosed() {
  gameObject().SetActive(false);
  _isClosing = false;
}

void BasePopup::OnOpenTweenerFinishedPlaying(ui::tweening::Tweener& tweener) {
  const bool closing = tweener.IsPlaybackReversed();
  if (closing) {
    OnPopupClosed();
  } else {
    OnPopupOpened();
  }
  app::FPSLimiter::PopUnlimitedFPSRequest(kFrameRateSource);
  // Raised after the state hook and the pop, so listeners see the finished state.
  OpenCloseTweenerStoppedPlayingEvent.Raise(closing);
}

void BasePopup::OnCloseTweenerFinishedPlaying(ui::tweening::Tweener&) {
  OnPopupClosed();
  app::FPSLimiter::PopUnlimitedFPSRequest(kFrameRateSource);
  OpenCloseTweenerStoppedPlayingEvent.Raise(true);
}

void BasePopup::OnDestroy() {
  _openTweenerFinished.Reset();
  _closeTweenerFinished.Reset();
  app::FPSLimiter::PopUnlimitedFPSRequest(kFrameRateSource);
  PopScreenView();
}

void BasePopup::OnRectSizeChanged() {
  if (_isOpened) UpdateAspectRatio();
}

}  // namespace fernwake::popups

/*
 * Links a list and its scrollbar in both directions. A list move goes through
 * OnScrollRectValueChanged, which sets the bar and restarts the fade; a drag of the bar goes
 * through OnScrollBarValueChanged, which moves the list. A flag shared by the two keeps the first
 * from triggering the second.
 */
#include "ui/scrolling/scrollbar_tweener.h"

#include <algorithm>
#include <string>

#include "host/core/log.h"

namespace fernwake::ui {

namespace {

using Direction = host::Scrollbar::Direction;

void WarnMissingDirection(Direction direction) {
  host::EngineLog::Warning("Missing direction: '" + std::to_string(static_cast<int>(direction)) + "'");
}

}  // namespace

void ScrollbarTweener::OnFirstFrame() {
  if (_scrollRect) _scrollRect->onValueChanged.Subscribe({this, &ScrollbarTweener::OnScrollRectValueChanged});
  if (_tweener) _tweener->FinishedPlaying.Subscribe({this, &ScrollbarTweener::OnFadeFinished});
  _subscribed = true;
}

void ScrollbarTweener::OnDestroy() {
  if (!_subscribed) return;
  if (_scrollRect) _scrollRect->onValueChanged.Unsubscribe({this, &ScrollbarTweener::OnScrollRectValueChanged});
  if (_tweener) _tweener->FinishedPlaying.Unsubscribe({this, &ScrollbarTweener::OnFadeFinished});
}

void ScrollbarTweener::OnEnable() {
  if (_startHidden) {
    if (_canvasGroup) {
      // Hidden also means not draggable; the next list move makes the bar interactable again.
      _canvasGroup->alpha = 0;
      _canvasGroup->interactable = false;
    }
    return;
  }
  if (_scrollRect) OnScrollRectValueChanged(_scrollRect->normalizedPosition());
}

void ScrollbarTweener::OnScrollRectValueChanged(host::Vector2 position) {
  if (_tweener) _tweener->StopAndReset(false);
  if (_canvasGroup) _canvasGroup->interactable = true;
  // Setting the bar's value can call back into OnScrollBarValueChanged, which returns while this
  // is set instead of scrolling the list again.
  _updatingScrollBar = true;
  if (_scrollBar) {
    switch (_scrollBar->direction()) {
      case Direction::LeftToRight:
      case Direction::RightToLeft:
        _scrollBar->SetValue(position.x);
        break;
      case Direction::BottomToTop:
      case Direction::TopToBottom:
        _scrollBar->SetValue(position.y);
        break;
      default:
        WarnMissingDirection(_scrollBar->direction());
        break;
    }
    ClampHandleSize();
  }
  _updatingScrollBar = false;
  if (_tweener) _tweener->Play();
}

void ScrollbarTweener::OnFadeFinished(tweening::Tweener&) {
  // A faded-out bar must not catch input.
  if (_canvasGroup) _canvasGroup->interactable = false;
}

void ScrollbarTweener::OnScrollBarValueChanged(float value) {
  if (_updatingScrollBar || !_scrollBar || !_scrollRect) return;
  switch (_scrollBar->direction()) {
    case Direction::LeftToRight:
    case Direction::RightToLeft:
      _scrollRect->SetHorizontalNormalizedPosition(value);
      break;
    case Direction::BottomToTop:
    case Direction::TopToBottom:
      _scrollRect->SetVerticalNormalizedPosition(value);
      break;
    default:
      WarnMissingDirection(_scrollBar->direction());
      break;
  }
}

// Repeated each late frame, so a size set between scrolls is limited too.
void ScrollbarTweener::OnLateFrame() { ClampHandleSize(); }

void ScrollbarTweener::ClampHandleSize() {
  // With limits 0.1 and 1, a size of 0.02 becomes 0.1. The minimum must not exceed the maximum, as
  // std::clamp is undefined then.
  if (_scrollBar) _scrollBar->SetSize(std::clamp(_scrollBar->size(), _minHandleSize, _maxHandleSize));
}

}  // namespace fernwake::ui

/*
 * Fills a level label, runs a tutorial mask, keeps an invisible touch area and times a bubble that
 * closes itself. The bubble has the most state: a showing flag, two opposing tweeners and the
 * handle of a pending delay, which Show and Hide both cancel before going on.
 */
#include "ui/widgets/small_widgets.h"

#include <utility>

#include "foundation/text/localization.h"

namespace fernwake::ui::widgets {

using foundation::Localization;

void LevelLabelView::Initialize(int level) {
  if (_levelLabel) _levelLabel->SetLocalizedString(Localization::Integer(static_cast<int32_t>(level)));
}

void MaskView::Show(host::Vector2 size, bool clickable, bool isImageActive, bool isImageClickable,
                    Action onMaskClicked) {
  if (_s.rectTransform) _s.rectTransform->SetSizeDelta(size);
  _onMaskClicked = std::move(onMaskClicked);
  gameObject().SetActive(true);
  for (const host::Ref<host::Image>* image : {&_s.mask, &_s.top, &_s.bottom, &_s.left, &_s.right}) {
    if (*image) (*image)->SetEnabled(isImageActive);
  }
  // The cut-out's touches have their own flag; SetClickable leaves the cut-out alone and sets just
  // the four sides.
  if (_s.mask) _s.mask->raycastTarget = isImageClickable;
  SetClickable(clickable);
}

void MaskView::Resize(host::Vector2 size) {
  if (_s.rectTransform) _s.rectTransform->SetSizeDelta(size);
}

void MaskView::SetClickable(bool clickable) {
  for (const host::Ref<host::Image>* image : {&_s.top, &_s.bottom, &_s.left, &_s.right}) {
    if (*image) (*image)->raycastTarget = clickable;
  }
}

// Drops the action too, so whatever it captured is released and a later click finds nothing to
// run.
void MaskView::Hide() {
  _onMaskClicked = nullptr;
  gameObject().SetActive(false);
}

void MaskView::OnClicked() {
  if (_onMaskClicked) _onMaskClicked();
}

void MaskView::OnPointerClick(host::PointerData& data) {
  if (_s.mask && data.pointerCurrentRaycast.gameObject.get() == &_s.mask->gameObject()) OnClicked();
}

void GraphicRaycastTarget::OnCreate() {
  host::Graphic::OnCreate();
  raycastTarget = true;
}

void GraphicRaycastTarget::OnPopulateMesh(host::VertexBuffer& vertices) { vertices.Clear(); }

void XPNeededView::Initialize(const economy::GameState& gameState) {
  _gameState = &gameState;
  Hide(false);
}

void XPNeededView::OnClicked() {
  // The flag flips at the start of Show and Hide, not when a tween ends, so a tap during the
  // closing animation opens the bubble again.
  if (_isShowing) {
    Hide(true);
  } else {
    Show();
  }
}

void XPNeededView::Show() {
  _isShowing = true;
  // Restarts the wait: a second Show 2 s after the first closes the bubble 3 s from then, not 1 s.
  StopAutoHide();
  if (_s.text && _gameState != nullptr) {
    _s.text->SetLocalizedString(
        Localization::Format(Localization::Key("xp_needed"), {Localization::Integer(_gameState->GetRemainingXpForLevel())}));
  }
  if (_s.hideTweener) _s.hideTweener->StopIfPlaying();
  if (_s.showTweener) _s.showTweener->PlayIfStopped();
  // A view that is switched off cannot wait; it is hidden when switched off anyway.
  if (isActiveAndEnabled()) {
    _hideAfterDelayRoutine = HideAfterDelayRoutine();
    host::Routine routine = *_hideAfterDelayRoutine;
    StartRoutine(routine);
  }
}

void XPNeededView::Hide(bool animated) {
  _isShowing = false;
  StopAutoHide();
  if (animated) {
    if (_s.showTweener) _s.showTweener->StopIfPlaying();
    if (_s.hideTweener) _s.hideTweener->PlayIfStopped();
  } else {
    if (_s.hideTweener) _s.hideTweener->StopIfPlaying();
    if (_s.showTweener) _s.showTweener->StopAndReset(false);
  }
}

void XPNeededView::OnDisable() {
  StopAutoHide();
  Hide(false);
}

void XPNeededView::StopAutoHide() {
  if (_hideAfterDelayRoutine) StopRoutine(*_hideAfterDelayRoutine);
  _hideAfterDelayRoutine.reset();
}

host::Routine XPNeededView::HideAfterDelayRoutine() {
  co_yield host::Seconds{AutoHideSeconds};
  // Forgets the handle before Hide, whose StopAutoHide would otherwise stop the very routine that
  // is running it.
  _hideAfterDelayRoutine.reset();
  Hide(true);
}

}  // namespace fernwake::ui::widgets

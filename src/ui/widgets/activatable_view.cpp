#include "ui/widgets/activatable_view.h"

namespace fernwake::ui::widgets {

void ActivatableView::Show() {
  if (_isShowing) return;
  _isShowing = true;
  // The host runs routines only for live behaviours; one that is not live yet shows from OnEnable.
  if (isActiveAndEnabled() && CanShow()) ShowInternal();
}

void ActivatableView::Hide() {
  if (!_isShowing) return;
  _isShowing = false;
  HideInternal();
}

void ActivatableView::OnEnable() {
  if (_isShowing) ShowInternal();
}

void ActivatableView::OnDisable() {
  if (_isShowing) HideInternal();
}

}  // namespace fernwake::ui::widgets

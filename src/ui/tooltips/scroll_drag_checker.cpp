/*
 * Keeps the drag flag and sets it before raising each event, so handlers read the new state.
 */
#include "ui/tooltips/scroll_drag_checker.h"

namespace fernwake::ui::tooltips {

void ScrollDragChecker::OnBeginDrag(host::PointerData&) {
  _isDragging = true;
  OnBeginDragEvent.Raise();
}

void ScrollDragChecker::OnEndDrag(host::PointerData&) {
  _isDragging = false;
  OnEndDragEvent.Raise();
}

}  // namespace fernwake::ui::tooltips
